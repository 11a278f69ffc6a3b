#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "Desktop.h"
#include "Harness.h"

// A second start on a data folder in use, from the desktop: the first copy's window comes to the front.

namespace {

/// Polls `done` up to 30 s.
bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

/// Starts a copy of the game in a window on the desktop; whether its window came up.
bool openWindow(e2e::Desktop& desktop, e2e::Run& run) {
    run.seedStore({{"settingDifficulty", 0}});  // the headless run that makes the store sees no display
    run.environment = {desktop.displayVariable()};
    run.launch({"--frames", "100000000"}, /*headless=*/false);
    // SDL replaces its first window when it makes the renderer; the log says when the last one stands.
    return waitUntil([&] {
               return !run.running() ||
                      (run.log().find("Window on ") != std::string::npos && desktop.windowOf(run.pid()) != 0);
           }) &&
           run.running();
}

/// Whether the window of `run` is on top of the others and has the focus.
bool inFront(const e2e::Desktop& desktop, const e2e::Run& run) {
    const unsigned long window = desktop.windowOf(run.pid());
    return window != 0 && desktop.topWindow() == window && desktop.activeWindow() == window;
}

void stopInOrder(e2e::Run& run) {
    kill(run.pid(), SIGTERM);
    EXPECT_EQ(run.wait(), 0) << run.stderrText();
}

// The player starts the game again from the menu while another window lies over the first: the first comes
// to the front with the focus, and the second start leaves without a word.
TEST(EndToEndSecondStart, ASecondStartBringsTheFirstWindowToTheFrontAndLeavesQuietly) {
    e2e::Desktop desktop("1366x768");
    if (!desktop.up()) E2E_NEEDS_DISPLAY("Xvfb or openbox");
    e2e::Run first;
    ASSERT_TRUE(openWindow(desktop, first)) << first.stderrText();
    e2e::Run cover;  // another data folder: a window of its own over the first
    ASSERT_TRUE(openWindow(desktop, cover)) << cover.stderrText();
    ASSERT_TRUE(waitUntil([&] { return inFront(desktop, cover); }));

    e2e::Run second;
    second.shareDataDir(first);
    second.environment = {desktop.displayVariable()};
    EXPECT_EQ(second.start({"--frames", "1"}, /*headless=*/false), 0);
    EXPECT_EQ(second.stderrText(), "");
    EXPECT_EQ(second.stdoutText(), "");
    EXPECT_NE(first.log().find("Asked to come to the front by a second start"), std::string::npos) << first.log();
    EXPECT_TRUE(waitUntil([&] { return inFront(desktop, first); }))
        << "on top: " << desktop.topWindow() << ", focused: " << desktop.activeWindow()
        << ", first: " << desktop.windowOf(first.pid());

    stopInOrder(cover);
    stopInOrder(first);
}

// A first copy that cannot answer (stopped, as under a debugger): the second start says why in a box and
// stops with code 2; the first, let go, still comes forward.
TEST(EndToEndSecondStart, AFirstCopyThatDoesNotAnswerIsExplainedInAMessageBox) {
    e2e::Desktop desktop("1366x768");
    if (!desktop.up()) E2E_NEEDS_DISPLAY("Xvfb or openbox");
    e2e::Run first;
    ASSERT_TRUE(openWindow(desktop, first)) << first.stderrText();
    kill(first.pid(), SIGSTOP);

    e2e::Run second;
    second.shareDataDir(first);
    second.environment = {desktop.displayVariable()};
    second.launch({"--frames", "1"}, /*headless=*/false);
    unsigned long box = 0;
    EXPECT_TRUE(waitUntil([&] { return (box = desktop.windowTitled("Verdax Skies", first.pid())) != 0; }));
    if (box) desktop.close(box);
    if (!box) kill(second.pid(), SIGKILL);  // a box nobody can find would wait for ever
    EXPECT_EQ(second.wait(), 2);
    EXPECT_EQ(second.stderrText(), "") << "the box said it";

    kill(first.pid(), SIGCONT);
    EXPECT_TRUE(waitUntil([&] { return first.log().find("Asked to come to the front") != std::string::npos; }));
    stopInOrder(first);
}

// Without a display to show a box on, the reason goes to the terminal: here a first copy that runs headless.
TEST(EndToEndSecondStart, WithoutADisplayTheReasonGoesToTheTerminal) {
    e2e::Run first;
    first.launch({"--frames", "100000000"});
    ASSERT_TRUE(waitUntil([&] { return first.log().find("starting") != std::string::npos; }));
    e2e::Run second;
    second.shareDataDir(first);
    second.environment = {"DISPLAY="};
    EXPECT_EQ(second.start({"--frames", "1"}, /*headless=*/false), 2);
    EXPECT_EQ(second.stderrText().find("verdax-skies: the data folder"), 0U) << second.stderrText();
    EXPECT_NE(second.stderrText().find("it runs without a window"), std::string::npos) << second.stderrText();
    EXPECT_EQ(second.stderrText().find('\n'), second.stderrText().size() - 1) << "one line";
    stopInOrder(first);
}

}  // namespace
