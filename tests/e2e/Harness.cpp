/*
 * Launches the built game as a child process and collects what it leaves behind: exit code,
 * output, log, report, screenshots and store. The start and launch methods build an argument list
 * and pass it to begin(), which spawns the process; wait() then reaps it and fills the exit code
 * and the captured texts. pid_ links the two halves, holding the one process still to be
 * collected, or -1. Before a game starts, a fresh data folder may first get a store through a
 * short extra run, which uses the same spawn and wait path. The readers at the end work on files,
 * so they give settled results only once the writing run has ended.
 */
#include "Harness.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace e2e {

bool onCi() {
    const char* ci = std::getenv("CI");
    // Only the exact text "true" counts; CI=1 is treated like a developer's machine.
    return ci && std::string(ci) == "true";
}
namespace {

// A file that is missing or cannot be opened reads as "", which callers use as their sign that
// nothing was written.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::size_t Png::distinctColours() const {
    std::set<std::uint32_t> colours;
    // Packs red, green and blue into one number, so 255, 128, 0 becomes 0xFF8000. Alpha is left
    // out: pixels that differ only in transparency count as one colour. The bound skips an
    // incomplete last pixel.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(static_cast<std::uint32_t>(rgba[i]) << 16 | static_cast<std::uint32_t>(rgba[i + 1]) << 8 |
                       rgba[i + 2]);
    return colours.size();
}

Run::Run() {
    // Must be a writable array, since mkdtemp puts the chosen name in place of the X's.
    char name[] = "/tmp/verdax-e2e-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
    dir_ = name;
    dataDir_ = dir_ + "/data";
}

Run::~Run() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Reaping after the kill makes sure the process is gone before its folder is removed, and
        // leaves no zombie.
        waitpid(pid_, nullptr, 0);
    }
    // The error code overload keeps a failed removal from throwing out of the destructor. Setting
    // VERDAX_E2E_KEEP to anything, even an empty value, keeps the folder for inspection.
    std::error_code ec;
    if (!std::getenv("VERDAX_E2E_KEEP")) std::filesystem::remove_all(dir_, ec);
}

std::string Run::write(const std::string& name, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the content is on file
    // before the path is handed to a run.
    std::ofstream(path(name), std::ios::binary | std::ios::trunc) << content;
    return path(name);
}

// Has to run before the caller's own begin(), because seeding launches and collects a game of its
// own and so overwrites pid_, the exit code and the captured output.
void Run::chooseClassicInAFreshFolder() {
    if (!choseClassic || std::filesystem::exists(dataDir_ + "/prefs.sqlite")) return;
    choseClassic = false;  // once; and seedStore's own first run must not come back here
    seedStore({{"settingDifficulty", 0}});
    std::filesystem::remove(dataDir_ + "/verdax-skies.log");  // the story's log starts with its own run
}

int Run::start(const std::vector<std::string>& flags, bool headless) {
    chooseClassicInAFreshFolder();
    std::vector<std::string> args{VERDAX_BINARY};
    if (headless) args.push_back("--headless");
    args.insert(args.end(), {"--data-dir", dataDir_});
    args.insert(args.end(), flags.begin(), flags.end());
    return spawn(std::move(args), environment);
}

std::vector<std::string> Run::windowEnvironment() const {
    // The X and GL libraries a window loads keep a few allocations to the end; the sanitizer build would
    // count them as our leaks. Headless runs, which share all of our drawing code, still check for leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> env = environment;
    // detect_leaks=0 goes last because a later sanitizer option overrides an earlier one:
    // "halt_on_error=0" becomes "halt_on_error=0:detect_leaks=0".
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
    return env;
}

// True says only that xvfb-run was found and the run has ended; how it ended is in exitCode().
bool Run::startInWindow(const std::vector<std::string>& flags) {
    if (!launchInWindow(flags)) return false;
    wait();
    return true;
}

bool Run::launchInWindow(const std::vector<std::string>& flags) {
    const char* candidates[] = {"/usr/bin/xvfb-run", "/usr/local/bin/xvfb-run"};
    const char* xvfb = nullptr;
    // There is no break, so when both exist the later candidate, /usr/local/bin, wins.
    for (const char* c : candidates)
        if (access(c, X_OK) == 0) xvfb = c;
    if (!xvfb) return false;
    chooseClassicInAFreshFolder();
    // "-a" lets xvfb-run pick a free display number, so runs side by side do not collide; the
    // words after "-s" are one argument, passed on to the X server.
    std::vector<std::string> args{xvfb, "-a", "-s", "-screen 0 1280x1024x24", VERDAX_BINARY, "--data-dir", dataDir_};
    args.insert(args.end(), flags.begin(), flags.end());
    pid_ = begin(std::move(args), windowEnvironment());
    return true;
}

namespace {
// Makes a word literal for sh. A single quote cannot stand inside single quotes, so each one
// closes the quoting, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

bool Run::startUnderWindowManager(const std::vector<std::string>& flags, const std::string& screen) {
    return startUnderWindowManager(flags, screen, {});
}

bool Run::startUnderWindowManager(const std::vector<std::string>& flags, const std::string& screen,
                                  const std::vector<std::string>& driverActions) {
    const char* xvfb = access("/usr/bin/xvfb-run", X_OK) == 0 ? "/usr/bin/xvfb-run" : nullptr;
    const char* openbox = access("/usr/bin/openbox", X_OK) == 0 ? "/usr/bin/openbox" : nullptr;
    if (!xvfb || !openbox) return false;
    // The manager starts the game once it manages the display, and leaves when the game has ended.
    std::string game = shellQuoted(VERDAX_BINARY) + " --data-dir " + shellQuoted(dataDir_);
    for (const std::string& f : flags) game += " " + shellQuoted(f);
    const std::string rc = path("game-rc");
    // An exit code left by an earlier run in this folder would otherwise be read as this run's
    // when the game never gets to write one.
    std::filesystem::remove(rc);
    const std::string driverRc = path("driver-rc");
    std::filesystem::remove(driverRc);
    std::string script = "#!/bin/sh\n";
    if (driverActions.empty()) {
        script += game + "\necho $? > " + shellQuoted(rc) + "\n";
    } else {
        std::string driver = shellQuoted(VERDAX_XDRIVER);
        for (const std::string& a : driverActions) driver += " " + shellQuoted(a);
        // The game goes to the background so that the driver can act on it. $! is saved at once,
        // and "wait $game" then yields the game's own exit code rather than the driver's.
        script += game + " &\ngame=$!\n" + driver + "\necho $? > " + shellQuoted(driverRc) +
                  "\nwait $game\necho $? > " + shellQuoted(rc) + "\n";
    }
    // Ending openbox ends xvfb-run's command, which lets the spawn() below return.
    write("game.sh", script + openbox + " --exit\n");
    std::filesystem::permissions(path("game.sh"), std::filesystem::perms::owner_all);
    spawn({xvfb, "-a", "-s", "-screen 0 " + screen + "x24", openbox, "--startup", path("game.sh")},
          windowEnvironment());
    const std::string code = readFile(rc);
    // Replaces the code wait() stored, which was xvfb-run's, with the game's; -1 means the script
    // never recorded one.
    exitCode_ = code.empty() ? -1 : std::atoi(code.c_str());
    const std::string driverCode = readFile(driverRc);
    driverExitCode_ = driverCode.empty() ? -1 : std::atoi(driverCode.c_str());
    return true;
}

void Run::launch(const std::vector<std::string>& flags, bool headless) {
    chooseClassicInAFreshFolder();
    std::vector<std::string> args{VERDAX_BINARY, "--data-dir", dataDir_};
    // Inserted after the first element, since begin() takes args[0] as the program to execute.
    if (headless) args.insert(args.begin() + 1, "--headless");
    args.insert(args.end(), flags.begin(), flags.end());
    pid_ = begin(std::move(args), headless ? environment : windowEnvironment());
}

bool Run::running() const {
    siginfo_t info{};
    // WNOWAIT leaves an ended child collectable for wait(). With WNOHANG a child still running
    // also returns 0, but leaves si_pid at the 0 it was initialised to, which tells the two cases
    // apart.
    return pid_ > 0 && waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

int Run::wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // Forgetting the reaped pid keeps the destructor from killing an unrelated process that has
    // since been given the same number.
    pid_ = -1;
    // A game ended by SIGKILL, signal 9, gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // With closedPipes the output files are not written by this run and could hold an earlier
    // run's text, so they are not read.
    stderr_ = closedPipes ? std::string() : readFile(path("stderr.txt"));
    stdout_ = closedPipes ? std::string() : readFile(path("stdout.txt"));
    return exitCode_;
}

int Run::spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnvironment) {
    pid_ = begin(std::move(args), extraEnvironment);
    return wait();
}

pid_t Run::begin(std::vector<std::string> args, const std::vector<std::string>& extraEnvironment) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // argv points into the strings of args, which must not change until the spawn is done; envp
    // below depends on env in the same way.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::string errPath = path("stderr.txt"), outPath = path("stdout.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int unread[2] = {-1, -1};
    if (closedPipes && pipe(unread) == 0) {
        close(unread[0]);  // nobody reads: the first write to it fails
        posix_spawn_file_actions_adddup2(&actions, unread[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, unread[1], STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : blockedSignals) sigaddset(&blocked, signal);
    posix_spawnattr_setsigmask(&attributes, &blocked);
    // Without this flag the mask set above is ignored and the child inherits the test's own. With
    // it, an empty blockedSignals starts the game with nothing blocked.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& extra : extraEnvironment)
            replaced = replaced || entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int rc = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child has its own copy; keeping this one would leak a descriptor with each run.
    if (unread[1] >= 0) close(unread[1]);
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

std::string Run::firstErrorLine() const { return stderr_.substr(0, stderr_.find('\n')); }

std::string Run::log() const { return readFile(dataDir_ + "/verdax-skies.log"); }

// Throws a parse error when the file is missing, as empty text is not JSON.
nlohmann::json Run::report(const std::string& file) const { return nlohmann::json::parse(readFile(file)); }

std::optional<Png> Run::png(const std::string& file) const {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Png p;
    p.width = rgba->w;
    p.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because the pitch may include padding; a picture 540 wide
        // gives 2160 bytes a row whatever its pitch.
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch);
        p.rgba.insert(p.rgba.end(), row, row + static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return p;
}

std::map<std::string, std::string> Run::store() const {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dataDir_ + "/prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        throw std::runtime_error("cannot open the store of the run");
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, coalesce(int_value, text_value) FROM prefs", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            out[k ? k : ""] = v ? v : "";
        }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

void Run::seedStore(const std::map<std::string, int>& values) {
    const std::string file = dataDir_ + "/prefs.sqlite";
    // In a fresh folder with choseClassic set, this start() first seeds the Classic choice through
    // a nested one-frame run, then makes its own one-frame run. The values below are written after
    // both, so they win over that choice.
    if (!std::filesystem::exists(file) && start({"--frames", "1"}) != 0)
        throw std::runtime_error("the run that makes the store failed: " + stderr_);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open the store of the run");
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) VALUES (?, 0, ?, NULL)", -1,
                       &st, nullptr);
    for (const auto& [key, value] : values) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, value);
        const int rc = sqlite3_step(st);
        // The statement must be reset before it can be bound again, and rc is kept from the step
        // itself. No transaction is opened, so values stored before a failing one stay in the
        // store.
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(st);
            sqlite3_close(db);
            throw std::runtime_error("cannot seed " + key + " in the store of the run");
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace e2e
