#include "app/UnsavedRecords.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/prefs_temp_dir.h"

namespace {

using engine::Log;
using engine::PrefsStore;

bool toastSaid(const std::string& text) { return Log::contains("Toast (no toast on screen): " + text); }

/// Sets the file-size limit that makes the disk "full" for this process alone.
bool limitFiles(rlim_t bytes) {
    rlimit limit{bytes, RLIM_INFINITY};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// In a child process of its own, whose file-size limit stands for a disk that fills and empties again.
int fillingAndEmptyingDisk(const std::string& file) {
    if (!PrefsStore::open(file)) return 91;
    PrefsStore::setString("BOUGHTITEMS", "starter");
    if (!PrefsStore::commit()) return 92;
    std::signal(SIGXFSZ, SIG_IGN);
    Log::startCapture();
    UnsavedRecords records;
    records.afterFrame();
    if (!Log::captured().empty()) return 93;  // all is well: nothing said
    if (!limitFiles(rlim_t{256} * 1024)) return 94;
    PrefsStore::setString("BOUGHTITEMS", std::string(4 << 20, 'x'));
    if (PrefsStore::commit()) return 95;
    records.afterFrame();
    records.afterFrame();
    if (Log::count("Toast (no toast on screen): Records cannot be saved: the data folder refuses them") != 1)
        return 96;  // once, when the trouble starts
    if (!limitFiles(RLIM_INFINITY) || !PrefsStore::commit()) return 97;
    records.afterFrame();
    if (!toastSaid("Records are saved again") || records.lostAtEnd()) return 98;
    if (!limitFiles(rlim_t{256} * 1024)) return 94;
    PrefsStore::setString("BOUGHTITEMS", std::string(5 << 20, 'y'));
    if (PrefsStore::commit() || !records.lostAtEnd()) return 99;  // still refused at the end: lost
    const std::string said = "error: the records of this session could not be saved to \"" + file + "\"";
    return Log::contains(said) ? 0 : 100;
}

TEST(UnsavedRecords, TheTroubleIsToldWhenItStartsAndEndsAndRecordsStillRefusedAtTheEndAreLost) {
    test::PrefsTempDir dir;
    engine::Context context;  // the store's connection lives in it
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(fillingAndEmptyingDisk(dir.file("prefs.sqlite")));
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
