// Plays the game as a person at the keyboard and mouse would: real key and button presses and pointer moves
// that the X server delivers to the game's window like a device's, through the XTest extension.
//   xdriver ACTION...   with ACTION one of
//     window             wait (up to 30 s) until the game's window is mapped, and take its place
//     same               the game's window is still the one the last `window` took, never closed or hidden
//                        since (a new one may get the same id), where it was and as big
//     close              ask the window the last `window` took to close, as its close button does
//     pause MS           let the person think for MS milliseconds
//     logged FILE TEXT   wait (up to 60 s) until FILE holds TEXT: the game has come that far, however slowly
//                        it started (a sanitizer build on a busy machine)
//     move X Y           move the pointer to X, Y in pixels of a 540x960 game area, origin bottom-left
//     press, release     the left mouse button
//     keydown K, keyup K a key by its X name (Return, Left, Escape, ...)
// Exit 0 when every action was carried out, 2 with one line otherwise. libXtst is loaded when it runs, so
// that building the tests needs no development package for it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using FakeKey = int (*)(Display*, unsigned, Bool, unsigned long);
using FakeButton = int (*)(Display*, unsigned, Bool, unsigned long);
using FakeMotion = int (*)(Display*, int, int, int, unsigned long);

struct XTest {
    FakeKey key = nullptr;
    FakeButton button = nullptr;
    FakeMotion motion = nullptr;
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "xdriver: %s\n", why.c_str());
    std::exit(2);
}

XTest loadXTest() {
    void* lib = dlopen("libXtst.so.6", RTLD_NOW);
    if (!lib) fail(std::string("no XTest library: ") + dlerror());
    XTest t;
    t.key = reinterpret_cast<FakeKey>(dlsym(lib, "XTestFakeKeyEvent"));
    t.button = reinterpret_cast<FakeButton>(dlsym(lib, "XTestFakeButtonEvent"));
    t.motion = reinterpret_cast<FakeMotion>(dlsym(lib, "XTestFakeMotionEvent"));
    if (!t.key || !t.button || !t.motion) fail("the XTest library lacks its functions");
    return t;
}

Window findNamed(Display* d, Window w, const char* name) {
    char* title = nullptr;
    if (XFetchName(d, w, &title) && title) {
        const bool match = std::strcmp(title, name) == 0;
        XFree(title);
        XWindowAttributes a{};
        if (match && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !found; ++i) found = findNamed(d, children[i], name);
        if (children) XFree(children);
    }
    return found;
}

/// The game area inside the window, in root coordinates: 9:16, centred, as large as fits.
struct Area {
    double x = 0, y = 0, width = 540, height = 960;
};

/// A window as the X server has it: which one, where on the screen and how big.
struct Seen {
    Window id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Seen&) const = default;
    std::string text() const {
        char out[96];
        std::snprintf(out, sizeof out, "0x%lx at %d,%d, %dx%d", id, x, y, width, height);
        return out;
    }
};

Seen look(Display* d, Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(d, w, &a);
    Seen seen{w, 0, 0, a.width, a.height};
    Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &seen.x, &seen.y, &child);
    return seen;
}

/// The game's window once it is mapped (up to 30 s).
Window gameWindow(Display* d) {
    Window w = 0;
    for (int tries = 0; tries < 600 && !w; ++tries) {
        w = findNamed(d, DefaultRootWindow(d), "Verdax Skies");
        if (!w) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!w) fail("the game's window never appeared");
    return w;
}

Area areaOf(const Seen& window) {
    Area area;
    const double wide = window.width, high = window.height;
    if (wide / high > 9.0 / 16.0) {
        area.height = high;
        area.width = high * 9.0 / 16.0;
    } else {
        area.width = wide;
        area.height = wide * 16.0 / 9.0;
    }
    area.x = window.x + (wide - area.width) / 2.0;
    area.y = window.y + (high - area.height) / 2.0;
    return area;
}

bool holds(const std::string& file, const std::string& text) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().find(text) != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) fail("no X display");
    // A window may go between finding it and asking its name (the window manager's own come and go): such
    // an answer is no fault of the person at the keyboard.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const XTest xtest = loadXTest();
    Seen taken;
    Area area;
    for (int i = 1; i < argc; ++i) {
        const std::string action = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) fail(action + " needs a value");
            return argv[++i];
        };
        if (action == "window") {
            taken = look(d, gameWindow(d));
            area = areaOf(taken);
            XSelectInput(d, taken.id, StructureNotifyMask);  // to hear of it going
        } else if (action == "same") {
            XEvent gone{};
            if (XCheckTypedWindowEvent(d, taken.id, DestroyNotify, &gone) ||
                XCheckTypedWindowEvent(d, taken.id, UnmapNotify, &gone))
                fail("the game's window " + taken.text() + " was closed or hidden");
            const Seen now = look(d, gameWindow(d));
            if (!(now == taken)) {
                std::string why = "the game's window was ";
                why += taken.text();
                why += " and is ";
                fail(why + now.text());
            }
        } else if (action == "close") {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = taken.id;
            e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
            e.xclient.format = 32;
            e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(d, taken.id, False, NoEventMask, &e);
        } else if (action == "logged") {
            const std::string file = next(), text = next();
            int tries = 0;
            for (; tries < 1200 && !holds(file, text); ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (tries == 1200) {
                std::string why = file;
                why += " never said \"";
                fail(why + text + "\"");
            }
        } else if (action == "pause") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(next().c_str())));
        } else if (action == "move") {
            const double gx = std::atof(next().c_str()), gy = std::atof(next().c_str());
            const int x = static_cast<int>(area.x + gx / 540.0 * area.width);
            const int y = static_cast<int>(area.y + (960.0 - gy) / 960.0 * area.height);
            xtest.motion(d, DefaultScreen(d), x, y, 0);
        } else if (action == "press" || action == "release") {
            xtest.button(d, 1, action == "press", 0);
        } else if (action == "keydown" || action == "keyup") {
            const std::string name = next();
            const KeySym sym = XStringToKeysym(name.c_str());
            const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
            if (code == 0) fail("no key named " + name);
            xtest.key(d, code, action == "keydown", 0);
        } else {
            fail("unknown action " + action);
        }
        XSync(d, False);
    }
    XCloseDisplay(d);
    return 0;
}
