#include "app/SecondStart.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/ToFrontSignal.h"

namespace {

using namespace std::chrono_literals;

/// What stands behind the process id in the lock file.
enum class Stand {
    game,            ///< a copy that answers from its window
    headlessGame,    ///< a copy that answers it has no window
    stoppedGame,     ///< a copy that cannot answer (stopped, as under a debugger)
    deafGame,        ///< a copy without the handler, as an older version would be
    gameElsewhere,   ///< a copy that holds some other folder, not this lock
    anotherProgram,  ///< the lock file held open by another program
    anotherUser,     ///< a copy of another user
    exited,          ///< a process that has ended: its number is stale
    nobody,          ///< the file names no process
};

/// A process forked from the test, so it runs under the test's own program name, as a copy of the game
/// runs under the game's.
class StandIn {
public:
    StandIn(Stand stand, const std::string& lock) {
        if (stand == Stand::nobody) return;
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            live(stand, lock, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        (void)!read(ready[0], &byte, 1);  // a byte, or the end once an exec has succeeded
        ::close(ready[0]);
        if (stand == Stand::exited) {
            waitpid(pid_, nullptr, 0);
            return;
        }
        if (stand != Stand::game && stand != Stand::headlessGame) {
            // Stopped, a signal sent to it stays pending, for signalled() to see.
            kill(pid_, SIGSTOP);
            int status = 0;
            waitpid(pid_, &status, WUNTRACED);
            stopped_ = true;
        }
    }
    ~StandIn() {
        if (pid_ <= 0 || !running_) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    pid_t pid() const { return pid_; }
    void markEnded() { running_ = false; }
    /// Whether the signal of the ask waits for the stopped process.
    bool signalled() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        unsigned long long pending = 0;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("ShdPnd:\t", 0) == 0 || line.rfind("SigPnd:\t", 0) == 0)
                pending |= std::strtoull(line.c_str() + 8, nullptr, 16);
        return (pending >> (ToFrontSignal::kSignal - 1) & 1U) != 0;
    }
    bool stopped() const { return stopped_; }

private:
    [[noreturn]] static void live(Stand stand, const std::string& lock, int ready) {
        if (stand == Stand::exited) _exit(0);
        if (stand != Stand::gameElsewhere && ::open(lock.c_str(), O_RDWR) < 0) _exit(1);  // kept open across exec
        if (stand == Stand::anotherProgram) {
            execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
            _exit(1);
        }
        if (stand == Stand::anotherUser && setuid(65534) != 0) _exit(1);
        if (stand != Stand::deafGame) ToFrontSignal::install();
        sigset_t usr1, waiting;
        sigemptyset(&usr1);
        sigaddset(&usr1, ToFrontSignal::kSignal);
        sigprocmask(SIG_BLOCK, &usr1, &waiting);
        sigdelset(&waiting, ToFrontSignal::kSignal);
        (void)!write(ready, "r", 1);
        const int answer = stand == Stand::headlessGame ? ToFrontSignal::kNoWindow : ToFrontSignal::kRaised;
        while (true) {
            sigsuspend(&waiting);
            pid_t asker = 0;
            if (ToFrontSignal::taken(asker)) ToFrontSignal::answer(answer);
        }
    }

    pid_t pid_ = 0;
    bool running_ = true;
    bool stopped_ = false;
};

struct Case {
    const char* what;
    Stand stand;
    bool headless;
    int exitCode;
    const char* says;  ///< in the message ("" for none)
    bool signalled;    ///< checked on a stopped stand-in
};

class SecondStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/verdax-second-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        lock_ = dir_ + "/verdax-skies.lock";
        std::ofstream(lock_) << "1\n";
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    DataFolderLock::Busy busy(pid_t pid) const {
        struct stat info {};
        stat(lock_.c_str(), &info);
        return {pid, info.st_dev, info.st_ino};
    }

    void expectOutcome(const Case& c) const {
        StandIn stand(c.stand, lock_);
        const auto patience = c.stand == Stand::stoppedGame ? 300ms : 20s;
        const SecondStart::Outcome out = SecondStart::settle(c.headless, busy(stand.pid()), dir_, "LINE", patience);
        EXPECT_EQ(out.exitCode, c.exitCode);
        expectMessage(out, c);
        if (stand.stopped()) {
            EXPECT_EQ(stand.signalled(), c.signalled);
        }
    }

    void expectMessage(const SecondStart::Outcome& out, const Case& c) const {
        if (*c.says == '\0') {
            EXPECT_EQ(out.message, "");
        } else {
            EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
        }
        const bool refusedInAWindow = !c.headless && c.exitCode != 0;
        EXPECT_EQ(out.inBox, refusedInAWindow) << "a window start tells it in a box";
        if (refusedInAWindow) {
            EXPECT_NE(out.message.find(dir_), std::string::npos) << out.message;
            EXPECT_NE(out.message.find("close it first, or pass another --data-dir"), std::string::npos);
        }
    }

    std::string dir_, lock_;
};

// Who the file names decides what the second start does; only a copy of the game that holds this lock and
// listens is ever signalled, and a start without a window signals nothing at all.
TEST_F(SecondStartTest, OnlyTheGameThatHoldsTheLockIsAskedAndItsAnswerDecides) {
    const Case cases[] = {
        {"headless, as ever: the lock's line on the terminal", Stand::stoppedGame, true, 2, "LINE", false},
        {"the copy comes to the front", Stand::game, false, 0, "", true},
        {"the copy has no window", Stand::headlessGame, false, 2, "it runs without a window", true},
        {"the copy does not answer", Stand::stoppedGame, false, 2, "did not answer within 0.3 seconds", true},
        {"an older copy would die of it", Stand::deafGame, false, 2, "does not listen for it", false},
        {"a copy on another folder took the stale number", Stand::gameElsewhere, false, 2,
         "does not hold the folder's lock", false},
        {"another program took the stale number", Stand::anotherProgram, false, 2, "is another program", false},
        {"another user's process", Stand::anotherUser, false, 2, "belongs to another user", false},
        {"a stale number", Stand::exited, false, 2, "there is no process", false},
        {"no number", Stand::nobody, false, 2, "its lock file names no process", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stand == Stand::anotherUser && getuid() != 0) continue;  // only root can make one
        expectOutcome(c);
    }
}

}  // namespace
