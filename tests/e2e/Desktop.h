#pragma once
#include <sys/types.h>

#include <string>

struct _XDisplay;

namespace e2e {

/// A virtual X display (Xvfb) under a window manager (openbox), for as long as the object lives, and what the
/// X server says of the windows on it: which process a window is, which is on top, which has the focus.
class Desktop {
public:
    /// `screen` as "1366x768".
    explicit Desktop(const std::string& screen);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    /// Whether it runs: false when Xvfb or openbox is missing, or did not come up.
    bool up() const { return display_ != nullptr; }
    /// "DISPLAY=:N", for the environment of runs in a window on it.
    std::string displayVariable() const { return "DISPLAY=" + name_; }

    /// The window that process `pid` has open now, as the window manager lists it; 0 while there is none.
    unsigned long windowOf(pid_t pid) const;
    /// A managed window titled `title` that process `notOf` did not open; 0 while there is none.
    unsigned long windowTitled(const std::string& title, pid_t notOf) const;
    /// The managed window over all the others; 0 when there is none.
    unsigned long topWindow() const;
    /// The window the window manager gave the focus; 0 when none.
    unsigned long activeWindow() const;
    /// Asks the window to close, as the window manager's close button does.
    void close(unsigned long window) const;

private:
    bool start(const std::string& screen);
    std::string name_;
    _XDisplay* display_ = nullptr;
    pid_t server_ = -1;
    pid_t manager_ = -1;
};

}  // namespace e2e
