/*
 * Checks that a session whose records cannot be stored says so in a toast and on stderr and exits
 * with 1. A scoped guard makes the store file refuse writes before the game starts and lifts that
 * when the block ends. The first block locks a good store, the second a damaged one, and each
 * expects its own error text.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "Harness.h"

namespace {

/// Makes a file or a folder refuse writes, and takes that back when it goes: the immutable flag where the
/// test runs as root (whom permissions do not stop), the write permissions otherwise.
class Unwritable {
public:
    // set() reads path_, so it runs in the body, once path_ is initialised.
    explicit Unwritable(std::string path) : path_(std::move(path)) { done_ = set(true); }
    ~Unwritable() {
        // Undoes only a change that took effect.
        if (done_) set(false);
    }
    // A copy would lift the protection when destroyed, while the original still counts on it.
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    /// False where this file system or this user cannot do it.
    bool done() const { return done_; }

private:
    bool set(bool on) {
        if (geteuid() != 0) {
            struct stat info {};
            if (stat(path_.c_str(), &info) != 0) return false;
            // Mode 0644 becomes 0444 when on, and the owner's write bit brings back 0644 when off.
            const mode_t mode = on ? info.st_mode & ~mode_t{0222} : info.st_mode | S_IWUSR;
            return chmod(path_.c_str(), mode) == 0;
        }
        // Read-only is enough for the ioctl calls, and an immutable file could not be opened for
        // writing when the flag has to come off.
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        // Changes one bit of the flags just read, so the file's other attributes survive.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    std::string path_;
    bool done_ = false;
};

constexpr const char* kToast = "Toast: Records cannot be saved: the data folder refuses them";

TEST(EndToEndUnsavedRecords, ASessionWhoseRecordsCannotBeSavedSaysSoOnScreenAndEndsWithExitOne) {
    {
        SCOPED_TRACE("a store that refuses writes");
        e2e::Run run;
        run.seedStore({{"TUTORIALSHOWN", 1}});
        // Declared after run and so destroyed before it, which makes the file writable again by
        // the time run is torn down.
        Unwritable store(run.dataDir() + "/prefs.sqlite");
        if (!store.done()) GTEST_SKIP() << "cannot make a file refuse writes here";
        EXPECT_EQ(run.start({"--frames", "200", "--autopilot", "--fixed-dt", "0.05"}), 1) << run.stderrText();
        EXPECT_NE(run.log().find(kToast), std::string::npos) << run.log();
        EXPECT_NE(run.stderrText().find("error: the records of this session could not be saved to \"" + run.dataDir() +
                                        "/prefs.sqlite\""),
                  std::string::npos)
            << run.stderrText();
    }
    {
        SCOPED_TRACE("a damaged store that cannot be set aside: kept in memory");
        e2e::Run run;
        run.seedStore({{"TUTORIALSHOWN", 1}});
        // The damage has to be written before the guard below locks the file.
        std::ofstream(run.dataDir() + "/prefs.sqlite", std::ios::trunc) << "not a store";
        Unwritable store(run.dataDir() + "/prefs.sqlite");
        if (!store.done()) GTEST_SKIP() << "cannot make a file refuse writes here";
        const std::string report = run.path("r.json");
        EXPECT_EQ(run.start({"--frames", "30", "--report", report}), 1) << run.stderrText();
        EXPECT_EQ(run.report(report)["screens"]["toast"]["text"],
                  "Records cannot be saved: the data folder refuses them");
        EXPECT_NE(run.stderrText().find("error: the records of this session were kept in memory only and are lost"),
                  std::string::npos)
            << run.stderrText();
    }
}

}  // namespace
