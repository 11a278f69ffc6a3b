#include "platform/ui/Graphic.h"
#include "scene/screens/Screens.h"
#include "screens/Toast.h"

using engine::SceneObject;

namespace gamescreens {

/// The toast: low on the screen over everything, the dialogs included, so that "Copied" shows over the share
/// sheet. Its card lets the pointer through to the wheel below; only its button takes presses.
void buildToast(Screens& x) {
    ScreenBuilder& b = x.b;
    SceneObject& s = b.screen("Toasts", 1010, true);
    auto& toast = s.add<Toast>();
    // Low, under the game-over buttons and over only the rim of the run's wheel.
    SceneObject& card = b.image("Toast", s, kBottom, {0.0f, 100.0f}, {900.0f, 150.0f}, "toast.svg").object();
    card.add<engine::CanvasRenderer>();
    toast.panel = card.ref();
    engine::Text& label = b.text("ToastText", card, kCentre, {0.0f, 4.0f}, {820.0f, 130.0f}, "", 40.0f, kWhite, false);
    label.wordWrap = true;
    label.overflow = engine::Text::Overflow::middleEllipsis;  // an address that would not open keeps both its ends
    toast.label = &label;
    SceneObject& button = b.rect("ToastButton", card, {1.0f, 0.5f}, {-190.0f, 4.0f}, {340.0f, 110.0f});
    button.add<engine::Image>().picture = "button.svg";
    toast.button = &button.add<engine::Button>();
    toast.buttonLabel = &b.text("Caption", button, kCentre, {0.0f, 5.0f}, {300.0f, 80.0f}, "", 34.0f, kWhite);
}

}  // namespace gamescreens
