/*
 * Gives the window tests a desktop of their own: a virtual X server, a window manager on it and a
 * client connection to look at the windows. The server starts first and reports its display number
 * through a pipe; the manager is started with that display and awaited through a property on the
 * root window. The lookups afterwards read properties that the window manager and the programs
 * keep on the root and client windows.
 */
#include "Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace e2e {
namespace {

// The argument pointers refer to the strings in args, which live until posix_spawn has returned.
// argv[0] must be a full path, since posix_spawn does not search PATH. Returns -1 when the start
// fails.
pid_t spawn(std::vector<std::string> args, const std::vector<std::pair<int, int>>& fds, char** env) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // dup2 clears close-on-exec on the copy, so the child keeps the descriptor it is meant to have
    // while the pipe's original ends close on exec.
    for (const auto& [from, to] : fds) posix_spawn_file_actions_adddup2(&actions, from, to);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The guard matters because kill() treats 0 as the caller's process group and -1 as every process
// it may signal. Waiting afterwards leaves no zombie.
void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

/// Xvfb writes the display's number once it takes clients: up to 20 s.
std::string displayNumber(int fd) {
    std::string number;
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 20000) == 1 && read(fd, &c, 1) == 1 && c != '\n') number += c;
    // Only a number ended by a line break counts; after a timeout or an early end c holds
    // something else and the result is empty. The 20 s apply to each byte.
    return c == '\n' ? number : std::string();
}

// An absent property, another type or a failed call gives an empty list.
std::vector<unsigned long> windowsProperty(Display* d, Window w, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        // Xlib hands out format 32 items as longs, which take 8 bytes each on 64-bit Linux, so
        // they must not be read as 32-bit integers.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        out.assign(values, values + count);
    }
    if (data) XFree(data);
    return out;
}

// Accepts any type, because titles may be stored as UTF8_STRING or as another 8-bit text type. The
// length is in units of four bytes, so up to 4096 bytes are read.
std::string textProperty(Display* d, Window w, const char* name) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, AnyPropertyType, &actual, &format, &count,
                           &after, &data) == Success &&
        data && format == 8)
        out.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return out;
}

/// A window may go between listing it and reading it (SDL replaces its first one): Xlib's default would end
/// the test.
int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

Desktop::Desktop(const std::string& screen) {
    // A failed start leaves display_ null. The lookups below pass it to Xlib unchecked, so they
    // need a desktop that did start.
    if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/openbox", X_OK) != 0 || !start(screen)) {
        if (display_) XCloseDisplay(display_);
        display_ = nullptr;
    }
}

bool Desktop::start(const std::string& screen) {
    int number[2];
    if (pipe2(number, O_CLOEXEC) != 0) return false;
    // With -displayfd the server picks a free display itself and writes its number to descriptor
    // 3, here the pipe's writing end.
    server_ = spawn({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", screen + "x24", "-nolisten", "tcp"},
                    {{number[1], 3}}, environ);
    ::close(number[1]);
    // The parent's writing end is closed by now, so a server that dies ends the pipe and the read
    // stops at once.
    const std::string n = server_ > 0 ? displayNumber(number[0]) : std::string();
    ::close(number[0]);
    if (n.empty()) return false;
    name_ = ":" + n;
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) return false;
    // The handler applies to the whole process, not just to this connection.
    XSetErrorHandler(ignoreError);
    // The inherited DISPLAY is left out below, so the manager cannot end up on the desktop the
    // tests were started from.
    std::vector<std::string> env{displayVariable()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    manager_ = spawn({"/usr/bin/openbox"}, {}, envp.data());
    // The manager is at work once it has put up its check window: up to 20 s.
    for (int i = 0; i < 2000; ++i) {
        if (!windowsProperty(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

Desktop::~Desktop() {
    if (display_) XCloseDisplay(display_);
    stop(manager_);
    stop(server_);
}

// Finds the first managed window whose _NET_WM_PID matches; 0 means none, as no X window has that
// number.
unsigned long Desktop::windowOf(pid_t pid) const {
    for (const unsigned long w :
         windowsProperty(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const auto owner = windowsProperty(display_, w, "_NET_WM_PID", XA_CARDINAL);
        if (!owner.empty() && owner[0] == static_cast<unsigned long>(pid)) return w;
    }
    return 0;
}

unsigned long Desktop::windowTitled(const std::string& title, pid_t notOf) const {
    for (const unsigned long w :
         windowsProperty(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const auto owner = windowsProperty(display_, w, "_NET_WM_PID", XA_CARDINAL);
        // A window that states no process id counts as belonging to another process.
        const bool other = owner.empty() || owner[0] != static_cast<unsigned long>(notOf);
        if (other && textProperty(display_, w, "_NET_WM_NAME") == title) return w;
    }
    return 0;
}

unsigned long Desktop::topWindow() const {
    const auto stacking =
        windowsProperty(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    return stacking.empty() ? 0 : stacking.back();  // listed from the bottom up
}

unsigned long Desktop::activeWindow() const {
    const auto active = windowsProperty(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active[0];
}

// Asks the window to close as a title bar's button does, so the program can still decide what to
// do; it does not kill the client.
void Desktop::close(unsigned long window) const {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &e);
    // Xlib buffers requests and nothing here waits for a reply, so without the flush the event
    // could stay unsent.
    XFlush(display_);
}

}  // namespace e2e
