/*
 * Checks what the log writes to its file and to the terminal, first when the disk fills up and
 * then for each setting of verbose, quiet and file. The full disk is played out in a child
 * process, which reports by its exit code and leaves the file for the parent to read. The
 * terminal's share is caught by pointing stderr at a file while a fixed set of lines is written.
 * The log's settings are static, so the second test puts them back after every case.
 */
#include "platform/core/Log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/prefs_temp_dir.h"

namespace {

using engine::Log;
using namespace std::chrono_literals;

// A file that cannot be opened reads as an empty string, so the checks on its text fail instead of
// the read.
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
    // Only the soft limit changes. The hard one stays unlimited, so the process may raise the soft
    // limit again later.
    rlimit limit{bytes, RLIM_INFINITY};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

/// In a child process: a file-size limit makes the disk "full" for the log alone, and lifting it gives the space
/// back. Ends the process, 0 when the terminal heard of the trouble once.
[[noreturn]] void fillAndEmptyTheDisk(const std::string& file) {
    Log::setQuiet(true);
    Log::startCapture();
    // Each step that can fail has its own exit code, which tells the parent how far the child
    // came. _exit skips the exit handlers and stdio buffers copied from the parent by fork.
    if (!Log::openFile(file)) _exit(91);
    Log::info("before the disk filled");
    // By default this signal ends a process that writes past its limit; ignored, it lets the write
    // fail with an error the log can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    // A few bytes more than the file holds: the next line is cut short on the disk.
    if (!limitFileSize(std::filesystem::file_size(file) + 5)) _exit(92);
    // With an hour between tries, the log does not try the file again until the pause is set to
    // zero below. The five lines here and the one after the limit is lifted make the 6 lost lines
    // the parent looks for.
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
    // The size limit and the ignored signal hold for a whole process, so they are set in a child
    // and end with it.
    const pid_t pid = fork();
    if (pid == 0) fillAndEmptyTheDisk(file);
    int status = 0;
    waitpid(pid, &status, 0);
    // False if a signal ended the child, in which case there is no exit code to read.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const std::string text = readFile(file);
    EXPECT_NE(text.find("before the disk filled"), std::string::npos) << text;
    EXPECT_EQ(text.find("dropped while"), std::string::npos) << text;
    const auto resumed = text.find("] warning: the log file \"" + file + "\" takes lines again; 6 lines were lost");
    ASSERT_NE(resumed, std::string::npos) << text;
    // Measures from the start of the line to the end of its time stamp. If the 5 bytes of the cut
    // line had not been ended by a line break, they would stand before the stamp and make this 5
    // too long.
    const auto lineStart = text.rfind('\n', resumed) + 1;
    EXPECT_EQ(resumed - lineStart, std::string("[2026-12-25 18:00:00.000").size())
        << "the line cut short is ended first: " << text;
    EXPECT_LT(resumed, text.find("warning: after the disk emptied\n")) << text;
    EXPECT_NE(text.find("and the next line\n"), std::string::npos) << text;
}

/// What reached stderr while `lines` were written.
template <class Write>
std::string terminalDuring(const std::string& capture, Write lines) {
    // Flushed before the switch, so that earlier output does not land in the capture, and again
    // before switching back, so that the last lines do not miss it.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int fd = open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
    lines();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    return readFile(capture);
}

/// The log file's lines without their time stamps.
std::string untimed(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    // Cuts after the first "] ", so brackets in the message itself stay. Every line is expected to
    // carry a stamp.
    for (std::string line; std::getline(in, line);) out += line.substr(line.find("] ") + 2) + "\n";
    return out;
}

// Each level once for the default audience and once for the player. The expected texts below
// follow this order.
void writeOneOfEach() {
    Log::info("Run starts on Classic");
    Log::warning("Calling banner but ads are not enabled");
    Log::error("a routine failed");
    Log::info("records are stored again", Log::Audience::player);
    Log::warning("a font could not be opened", Log::Audience::player);
    Log::error("records could not be saved", Log::Audience::player);
}

TEST(LogTest, OnlyTheLinesForThePlayerReachTheTerminalUnlessVerboseAndTheFileKeepsEveryLine) {
    const std::string every =
        "Run starts on Classic\nwarning: Calling banner but ads are not enabled\nerror: a routine failed\n"
        "records are stored again\nwarning: a font could not be opened\nerror: records could not be saved\n";
    const std::string players =
        "records are stored again\nwarning: a font could not be opened\nerror: records could not be saved\n";
    struct Case {
        const char* name;
        bool verbose;
        bool quiet;
        bool file;
        std::string terminal;
    };
    // Without a file the plain warning and error show up too, but the plain info line still does
    // not.
    const Case cases[] = {
        {"by default", false, false, true, players},
        {"verbose", true, false, true, every},
        {"quiet, as tests are", false, true, true, ""},
        // Before the file opens (or when it cannot), no warning may go unread.
        {"without a file", false, false, false,
         "warning: Calling banner but ads are not enabled\nerror: a routine failed\n" + players},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PrefsTempDir dir;
        const std::string file = dir.file("verdax-skies.log");
        ASSERT_TRUE(Log::openFile(c.file ? file : ""));
        Log::setVerbose(c.verbose);
        Log::setQuiet(c.quiet);
        EXPECT_EQ(terminalDuring(dir.file("stderr.txt"), writeOneOfEach), c.terminal);
        // Put back before the next case, and the file is let go before it is read.
        Log::setVerbose(false);
        Log::setQuiet(false);
        Log::openFile("");
        if (c.file) {
            EXPECT_EQ(untimed(readFile(file)), every) << "the file is the same whatever the terminal hears";
        }
    }
}

}  // namespace
