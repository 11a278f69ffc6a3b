/*
 * Lays out the pause screen over a run, hidden until something activates it. The framed card comes
 * first, since its panel is the parent of the hint and the buttons. The buttons are then handed to
 * the shortcuts and the scene's parts, and the screen to the manager.
 */
#include "platform/ui/Graphic.h"
#include "scene/screens/Screens.h"
#include "screens/PauseGUI.h"

namespace gamescreens {

void buildPause(Screens& x) {
    ScreenBuilder& b = x.b;
    auto [s, pause, p] = b.framedScreen<PauseGUI>("Pause", 30, {0.0f, 60.0f}, {800.0f, 900.0f}, "PAUSED");
    b.text("Hint", p, {0.5f, 0.5f}, {0.0f, 200.0f}, {700.0f, 80.0f}, "The sky waits for you", 48.0f, kSky, false);
    using Row = ButtonRow<PauseGUI>;
    // clang-format off
    const auto buttons = b.buttons<PauseGUI>(p, pause, {
        {Row::wide, "Resume", kCentre, {0.0f, 0.0f},    "RESUME", "icon_play.svg", 1, true,
         &PauseGUI::OnCloseButtonClick},
        {Row::wide, "Home",   kCentre, {0.0f, -250.0f}, "HOME",   "icon_home.svg", 2, false,
         &PauseGUI::onHomeButtonClick},
        {Row::round, "Settings", {1.0f, 1.0f}, {-40.0f, -40.0f}, nullptr, "icon_settings.svg", 3, false,
         nullptr, 140.0f},
    });
    // clang-format on
    x.parts.pauseSettingsButton = buttons[2];
    // Indices follow the table's rows, so moving a row means changing them here too.
    x.shortcuts.resumeButton = buttons[0];
    x.manager.pauseGUI = &pause;
}

}  // namespace gamescreens
