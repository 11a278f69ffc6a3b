/*
 * Hands addresses and folders to the system's opener and keeps a record of them. A request is
 * checked first, then recorded, then launched through a replacement launcher, not at all in a
 * headless run, or as a real process. Refusals and failed launches both end in `failed`, which
 * tells the listener. The settings and the record sit in one state per context behind a mutex, and
 * code supplied from outside is called with that mutex released.
 */
#include "platform/services/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    bool headless = false;
    UrlOpener::Launcher launcher;
    std::vector<std::string> opened;
    int refused = 0;
    std::function<void(const std::string&)> onFailure;
};

State& state() { return Context::current().part<State>(); }

std::string lower(std::string s) {
    // The lambda takes an unsigned char because `std::tolower` is undefined for negative values,
    // which a plain char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool launch(const std::vector<std::string>& argv) {
    UrlOpener::Launcher launcher;
    bool headless;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // Copied out so that the launcher runs unlocked: it may call back into `UrlOpener`, and
        // locking this mutex twice on one thread would not work.
        launcher = s.launcher;
        headless = s.headless;
    }
    // A launcher that is set wins over headless mode, so it sees the arguments in headless runs
    // too.
    if (launcher) return launcher(argv);
    if (headless) return true;  // recorded only
    return spawnDetached(argv);
}

/// Tells the listener, outside the lock (it may open something else); always false.
bool failed(const std::string& address) {
    std::function<void(const std::string&)> listener;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        listener = s.onFailure;
    }
    if (listener) listener(address);
    return false;
}

void remember(const std::string& what) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.opened.push_back(what);
}

/// `appstream:` and a component id (letters, digits, dots, dashes, underscores): the software centre's page.
bool isAppStreamAddress(const std::string& url) {
    constexpr std::string_view scheme = "appstream:";
    // The scheme has 10 characters, so the size test refuses a bare `appstream:` with no id. The
    // scheme may be in any case. A slash is not among the characters allowed after it, so the form
    // with `//` is refused as well.
    if (url.size() <= scheme.size() || lower(url.substr(0, scheme.size())) != scheme) return false;
    return std::all_of(url.begin() + static_cast<std::ptrdiff_t>(scheme.size()), url.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0 || c == '.' || c == '-' || c == '_'; });
}

}  // namespace

bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers lead into the strings of `argv`, which outlive the spawn call; the cast is
    // there because posix_spawnp takes `char* const[]`, though it does not change the text. The
    // list has to end with a null pointer, hence the one extra place reserved.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The game ignores SIGPIPE, and an ignored signal outlives exec: the opener gets the usual one back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t usual;
    sigemptyset(&usual);
    sigaddset(&usual, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &usual);
    // Without this flag the set of signals given above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message is made from `rc` and not from
    // `errno`.
    if (rc != 0) {
        Log::warning("cannot start " + quoted(argv[0]) + ": " + std::strerror(rc));
        return false;
    }
    // `waitpid` blocks until the program ends, so it gets a thread of its own and the caller goes
    // on at once. The exit status is not looked at: true means that the program was started, not
    // that it managed to open anything.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);  // no zombie is left behind
    }).detach();
    return true;
}

bool UrlOpener::isOpenable(const std::string& url) {
    if (isAppStreamAddress(url)) return true;
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return false;
    if (url.compare(colon, 3, "://") != 0) return false;
    const std::size_t hostStart = colon + 3;
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    // For http the colon is at 4 and the host starts at 7; a `/`, `?` or `#` found at 7 means an
    // empty host, and so does an address that ends there.
    if ((hostEnd == std::string::npos ? url.size() : hostEnd) == hostStart) return false;
    // Bytes from 0x80 up pass, which needs the unsigned type: as negative chars they would count
    // as below 0x20.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool UrlOpener::open(const std::string& url) {
    if (!isOpenable(url)) {
        {
            State& s = state();
            std::lock_guard lock(s.mutex);
            ++s.refused;
        }
        Log::warning("refusing to open " + quoted(url) + ": only http, https and appstream addresses are opened");
        return failed(url);
    }
    // Recorded before the launch, so the list also holds addresses whose opener could not be
    // started.
    remember(url);
    if (!launch({"xdg-open", url})) {
        Log::warning("could not open " + quoted(url));
        return failed(url);
    }
    return true;
}

bool UrlOpener::openFolder(const std::string& path) {
    // A relative path would depend on the working directory, and one that begins with a dash could
    // be read as an option. A folder refused here is reported to the listener but not added to
    // `refused`, which counts addresses.
    if (path.empty() || path.front() != '/') {
        Log::warning("refusing to open the folder " + quoted(path, kWholePath) + ": not an absolute path");
        return failed(path);
    }
    remember(path);
    if (!launch({"xdg-open", path})) {
        Log::warning("could not open the folder " + quoted(path, kWholePath));
        return failed(path);
    }
    return true;
}

// An empty function turns the reports off, as `failed` tests it before the call. The listener runs
// on the thread that asked for the opening.
void UrlOpener::setOnFailure(std::function<void(const std::string&)> listener) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.onFailure = std::move(listener);
}

void UrlOpener::setHeadless(bool headless) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.headless = headless;
}

void UrlOpener::setLauncher(Launcher launcher) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.launcher = std::move(launcher);
}

std::string UrlOpener::lastOpened() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // `back()` on an empty list is undefined, so an empty string stands for nothing opened yet.
    return s.opened.empty() ? std::string() : s.opened.back();
}

std::vector<std::string> UrlOpener::opened() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Returned as a copy made under the lock, so later openings on other threads do not change
    // what the caller reads.
    return s.opened;
}

int UrlOpener::refusedCount() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.refused;
}

}  // namespace engine
