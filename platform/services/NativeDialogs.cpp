/*
 * Keeps a stack of modal dialogs in the context's state and draws the newest one. show() pushes a
 * dialog; press(), pressPrimary() and dismiss() act on the top one. Their shared path, answer(),
 * pops it, redraws the overlay and posts the dialog's action to MainThreadLater, so an action
 * never runs inside the call that caused it. The state is the source of truth and the overlay is
 * rebuilt from it, so each change to the stack is followed by refresh().
 */
#include "platform/services/NativeDialogs.h"

#include <algorithm>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/MainThreadLater.h"
#include "platform/services/OverlayKit.h"
#include "platform/services/UrlOpener.h"

namespace engine {
namespace {

struct Entry {
    int id;
    NativeDialogs::Dialog dialog;
};

struct State {
    std::vector<Entry> open;
    int nextId = 1;
    int shown = 0;
};

State& state() { return Context::current().part<State>(); }

/// Takes the top dialog off the screen, then answers on the next frame.
void answer(std::function<void()> action, const std::string& storeUrl) {
    Entry top = std::move(state().open.back());
    // Popped before the refresh, which draws whatever dialog is then on top, or none.
    state().open.pop_back();
    if (auto* o = DialogOverlay::current.get()) o->refresh();
    // `storeUrl` is captured by copy because the reference does not last until the queued work
    // runs.
    MainThreadLater::post([action = std::move(action), storeUrl] {
        if (!storeUrl.empty()) UrlOpener::open(storeUrl);
        if (action) action();
    });
}

}  // namespace

int NativeDialogs::show(Dialog dialog) {
    State& s = state();
    const int id = s.nextId++;
    s.open.push_back(Entry{id, std::move(dialog)});
    ++s.shown;
    // The dialog counts as open even when no overlay can be made, and can still be answered
    // through press() or dismiss().
    if (auto* o = DialogOverlay::ensure()) o->refresh();
    return id;
}

std::vector<NativeDialogs::Shown> NativeDialogs::open() {
    std::vector<Shown> out;
    for (const auto& e : state().open) {
        Shown s{e.id, e.dialog.title, e.dialog.message, {}};
        for (const auto& b : e.dialog.buttons) s.buttons.push_back(b.title);
        out.push_back(std::move(s));
    }
    return out;
}

int NativeDialogs::shownCount() { return state().shown; }

bool NativeDialogs::press(const std::string& buttonTitle) {
    State& s = state();
    if (s.open.empty()) return false;
    const Dialog& d = s.open.back().dialog;
    for (std::size_t i = 0; i < d.buttons.size(); ++i) {
        if (d.buttons[i].title != buttonTitle) continue;
        const bool rate = static_cast<int>(i) == d.rateButton;
        // answer() pops the dialog that `d` refers to, so nothing may read `d` after this call.
        // With equal titles the first button wins.
        answer(d.buttons[i].action, rate ? d.storeUrl : std::string());
        return true;
    }
    return false;
}

int NativeDialogs::primaryButton(const Dialog& d) {
    const int n = static_cast<int>(d.buttons.size());
    if (n == 0) return -1;
    // A rate index out of range falls back to the first button: 5 with two buttons gives 0.
    return d.rateButton >= 0 && d.rateButton < n ? d.rateButton : 0;
}

bool NativeDialogs::pressPrimary() {
    State& s = state();
    if (s.open.empty()) return false;
    const Dialog& d = s.open.back().dialog;
    const int primary = primaryButton(d);
    if (primary < 0) return false;
    return press(d.buttons[static_cast<std::size_t>(primary)].title);
}

bool NativeDialogs::dismiss() {
    State& s = state();
    if (s.open.empty()) return false;
    answer(s.open.back().dialog.onDismiss, {});
    return true;
}

void NativeDialogs::reset() {
    // Open dialogs are dropped without running their actions, and ids start again at 1. Answers
    // already posted still run.
    state() = State{};
    if (auto* o = DialogOverlay::current.get()) o->refresh();
}

DialogOverlay* DialogOverlay::ensure() {
    if (auto* o = current.get()) return o;
    return overlay::open(current, "DialogOverlay", overlay::kDialogsOrder);
}

void DialogOverlay::refresh() {
    using namespace overlay;
    if (panel_) scene().destroy(panel_);
    panel_ = {};
    const auto& open = state().open;
    if (open.empty()) return;
    const NativeDialogs::Dialog& d = open.back().dialog;

    // Buttons stack, so that every title has the width it needs: the primary one on top in the game's
    // orange (a rate dialog's rate button, otherwise the first), the next in blue, any others outlined.
    const int n = static_cast<int>(d.buttons.size());
    // Holds button indices in drawing order: three buttons with rate button 2 give 2, 0, 1.
    std::vector<int> order;
    const int primary = NativeDialogs::primaryButton(d);
    if (n > 0) order.push_back(primary);
    for (int i = 0; i < n; ++i)
        if (i != primary) order.push_back(i);
    // Each button adds 150. Two give a height of 740 and a top of 370, with buttons at -60 and
    // -210; the last one ends at -275, 95 above the card's edge, and that margin is the same for
    // any number.
    const float height = 440.0f + 150.0f * static_cast<float>(n);
    const float top = height / 2.0f;
    const Modal modal = modalCard(object(), "DialogShade", "DialogCard", {0.0f, 0.0f}, {900.0f, height},
                                  [] { NativeDialogs::dismiss(); });
    panel_ = modal.shade.ref();
    SceneObject& card = modal.card;
    text(card, "DialogTitle", d.title, 60.0f, {0.0f, top - 90.0f}, {820.0f, 100.0f}, kWhite, true);
    text(card, "DialogMessage", wrap(d.message, 34), 42.0f, {0.0f, top - 250.0f}, {820.0f, 180.0f}, kSky);
    const char* pictures[] = {"button.svg", "button_secondary.svg", "button_plain.svg"};
    for (int row = 0; row < n; ++row) {
        const int i = order[static_cast<std::size_t>(row)];
        const std::string title = d.buttons[static_cast<std::size_t>(i)].title;
        // The object is named by the button's index in the dialog, not by its row. The title is
        // captured by value, since the dialog may be gone from the stack while the handler exists.
        button(
            card, "DialogButton" + std::to_string(i), title, {0.0f, top - 430.0f - 150.0f * static_cast<float>(row)},
            {560.0f, 130.0f}, [title] { NativeDialogs::press(title); }, pictures[std::min(row, 2)]);
    }
}

}  // namespace engine
