#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/prefs_temp_dir.h"

namespace {

using engine::Log;
using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int capturedMentioning(const std::string& part) {
    int n = 0;
    for (const std::string& line : Log::captured()) n += line.find(part) != std::string::npos;
    return n;
}

bool limitFileSize(rlim_t bytes) {
    rlimit limit{bytes, RLIM_INFINITY};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

/// In a child process: a file-size limit makes the disk "full" for the log alone, and lifting it gives the space
/// back. Ends the process, 0 when the terminal heard of the trouble once.
[[noreturn]] void fillAndEmptyTheDisk(const std::string& file) {
    Log::setQuiet(true);
    Log::startCapture();
    if (!Log::openFile(file)) _exit(91);
    Log::info("before the disk filled");
    std::signal(SIGXFSZ, SIG_IGN);
    // A few bytes more than the file holds: the next line is cut short on the disk.
    if (!limitFileSize(std::filesystem::file_size(file) + 5)) _exit(92);
    Log::setFileRetry(std::chrono::hours(1));
    for (int i = 0; i < 5; ++i) Log::info("dropped while full " + std::to_string(i));
    if (!limitFileSize(RLIM_INFINITY)) _exit(93);
    Log::info("dropped while the file rests");  // space is back, but the pause is not over
    Log::setFileRetry(0ms);
    Log::warning("after the disk emptied");
    Log::info("and the next line");
    const int said = capturedMentioning("cannot be written");  // once, not once a line
    Log::openFile("");
    _exit(said == 1 ? 0 : 94);
}

TEST(LogTest, TheFileResumesAfterAFullDiskWithOneLineCountingTheLostLines) {
    test::PrefsTempDir dir;
    const std::string file = dir.file("verdax-skies.log");
    const pid_t pid = fork();
    if (pid == 0) fillAndEmptyTheDisk(file);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const std::string text = readFile(file);
    EXPECT_NE(text.find("before the disk filled"), std::string::npos) << text;
    EXPECT_EQ(text.find("dropped while"), std::string::npos) << text;
    const auto resumed = text.find("] warning: the log file \"" + file + "\" takes lines again; 6 lines were lost");
    ASSERT_NE(resumed, std::string::npos) << text;
    const auto lineStart = text.rfind('\n', resumed) + 1;
    EXPECT_EQ(resumed - lineStart, std::string("[2026-12-25 18:00:00.000").size())
        << "the line cut short is ended first: " << text;
    EXPECT_LT(resumed, text.find("warning: after the disk emptied\n")) << text;
    EXPECT_NE(text.find("and the next line\n"), std::string::npos) << text;
}

}  // namespace
