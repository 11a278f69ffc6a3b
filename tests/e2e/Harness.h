#pragma once
#include <sys/types.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

/// Ends a story that needs a display (xvfb-run, and openbox where it says so) on a machine that lacks it: a
/// skip on a developer's machine, a failure under CI=true, where scripts/packages.txt installs them.
#define E2E_NEEDS_DISPLAY(what)                                                                    \
    do {                                                                                           \
        if (::e2e::onCi()) FAIL() << "CI=true but no " what " (scripts/packages.txt installs it)"; \
        GTEST_SKIP() << "no " what;                                                                \
    } while (false)

namespace e2e {

/// Whether the tests run under CI=true, where every tool the tests use must be there.
bool onCi();

/// A picture read back from a PNG the game wrote.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    /// How many different colours it has (a blank frame has one).
    std::size_t distinctColours() const;
};

/// One run of the built game in a fresh data folder (removed afterwards), headless unless asked otherwise.
class Run {
public:
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    /// Writes a file in the run's folder (an input script, say; its folders are made) and returns its path.
    std::string write(const std::string& name, const std::string& content) const;
    /// A path in the run's folder.
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    const std::string& dataDir() const { return dataDir_; }
    /// Runs to come use `other`'s data folder (two copies of the game on one folder).
    void shareDataDir(const Run& other) { dataDir_ = other.dataDir_; }
    /// Runs to come are given `dir` as their data folder, as written (a relative one too).
    void useDataDir(const std::string& dir) { dataDir_ = dir; }

    /// Runs the game with these flags (plus --headless unless asked otherwise, and --data-dir) and waits for
    /// it; the exit code. Not headless, it looks for a display where the environment names one.
    int start(const std::vector<std::string>& flags, bool headless = true);
    /// Starts the game like start() without waiting for it; wait() collects it (the destructor kills one
    /// still running). Not headless, it opens its window on the display the environment names.
    void launch(const std::vector<std::string>& flags, bool headless = true);
    pid_t pid() const { return pid_; }
    /// Whether the launched game is still running; it stays for wait() to collect either way.
    bool running() const;
    /// Waits for the launched game; its exit code (128 + the signal when a signal ended it).
    int wait();
    /// Runs it in a window on a virtual X display (xvfb-run); false when there is no xvfb-run.
    bool startInWindow(const std::vector<std::string>& flags);
    /// Runs it in a window under a window manager (openbox) on a virtual X display of `screen` ("1366x768");
    /// false when xvfb-run or openbox is missing. The game's exit code is exitCode().
    bool startUnderWindowManager(const std::vector<std::string>& flags, const std::string& screen);
    /// The same with a person at the window's keyboard and mouse: the X driver (tests/e2e/xdriver) runs beside
    /// the game with these actions; its exit code is driverExitCode().
    bool startUnderWindowManager(const std::vector<std::string>& flags, const std::string& screen,
                                 const std::vector<std::string>& driverActions);
    int driverExitCode() const { return driverExitCode_; }
    /// Starts it in a window like startInWindow() without waiting; wait() collects it. pid() is then
    /// xvfb-run's; the game's own is in the lock file of the data folder once it runs.
    bool launchInWindow(const std::vector<std::string>& flags);

    /// A fresh data folder gets a store in which the player chose Classic before the first run starts, so
    /// that a story flies today's game from its first run; false leaves a newcomer's folder (first flights).
    bool choseClassic = true;

    /// Variables ("NAME=value") set for the runs to come, over the test's own environment.
    std::vector<std::string> environment;
    /// Signals the runs to come start with blocked, as a parent may hand them on.
    std::vector<int> blockedSignals;
    /// The runs to come write stdout and stderr into a pipe nobody reads (stderrText() and stdoutText() stay
    /// empty).
    bool closedPipes = false;

    int exitCode() const { return exitCode_; }
    const std::string& stderrText() const { return stderr_; }
    const std::string& stdoutText() const { return stdout_; }
    /// The first line the game wrote to stderr.
    std::string firstErrorLine() const;
    /// The log file in the data folder ("" when the game never opened it).
    std::string log() const;
    /// The report written with --report FILE.
    nlohmann::json report(const std::string& file) const;
    std::optional<Png> png(const std::string& file) const;
    /// Everything in the store (prefs.sqlite), values as texts.
    std::map<std::string, std::string> store() const;
    /// Writes int values into the store, as an earlier session of the player would have (the store is
    /// made by a first short run if there is none yet).
    void seedStore(const std::map<std::string, int>& values);

private:
    /// The environment of a run in a window: the test's choice, and no leak report from the X libraries.
    std::vector<std::string> windowEnvironment() const;
    int spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnvironment = {});
    /// Stores the choice of Classic in a folder without a store, when the test asks for it (choseClassic).
    void chooseClassicInAFreshFolder();
    pid_t begin(std::vector<std::string> args, const std::vector<std::string>& extraEnvironment);
    std::string dir_;
    std::string dataDir_;
    int exitCode_ = -1;
    int driverExitCode_ = -1;
    pid_t pid_ = -1;
    std::string stderr_;
    std::string stdout_;
};

}  // namespace e2e
