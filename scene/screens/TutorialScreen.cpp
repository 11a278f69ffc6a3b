/*
 * Builds the tutorial screen: a framed panel, four rows of icon and text, a table of buttons, and
 * then the links through which the rest of the game reaches the screen. The buttons come back in
 * the order of the table, and the sound switch and the desktop shortcut are picked from them by
 * position, so moving a table row means changing those indices too. The menu's play button must
 * already be in the shared parts when this runs; without it the opening on a first flight is not
 * hooked up.
 */
#include "game/rules/VerdaxGameManager.h"
#include "platform/ui/Graphic.h"
#include "scene/screens/Screens.h"
#include "screens/TutorialGUI.h"

using engine::SceneObject;

namespace gamescreens {

void buildTutorial(Screens& x) {
    ScreenBuilder& b = x.b;
    auto [s, tutorial, p] =
        b.framedScreen<TutorialGUI>("Tutorial", 40, {0.0f, -40.0f}, {900.0f, 1300.0f}, "HOW TO FLY");
    struct Line {
        const char* icon;
        const char* text;
    };
    const Line lines[] = {
        {"wheel.svg", "Turn the wheel to steer"},
        {"missile.svg", "Lead two missiles into each other: +10"},
        {"point.svg", "Pick up coins: +10 and a coin for the shop"},
        {"bonus.svg", "A shield keeps you safe for a while"},
    };
    // Row positions step down from here by 170: 360, 190, 20 and -150. With rows 150 high that
    // leaves a gap of 20 between neighbours.
    float y = 360.0f;
    // Counting from 1 gives even the first row one stagger step; the fourth gets four.
    int index = 1;
    for (const Line& line : lines) {
        SceneObject& row = b.rect("Row", p, {0.5f, 0.5f}, {0.0f, y}, {800.0f, 150.0f});
        b.image("Icon", row, {0.0f, 0.5f}, {70.0f, 0.0f}, {120.0f, 120.0f}, line.icon);
        auto& t = b.text("Text", row, {0.0f, 0.5f}, {440.0f, 0.0f}, {620.0f, 150.0f}, line.text, 44.0f, kWhite, false);
        t.align = engine::Text::Align::left;
        t.wordWrap = true;  // two lines rather than past the panel's edge
        b.animate(row, static_cast<float>(index++) * kInterfaceStagger);
        y -= 170.0f;
    }
    using Row = ButtonRow<TutorialGUI>;
    // clang-format off
    const auto buttons = b.buttons<TutorialGUI>(p, tutorial, {
        {Row::wide,  "GotIt", kBottom,      {0.0f, 330.0f},    "GOT IT", nullptr,             5, true,
         &TutorialGUI::OnCloseButtonClick},
        // Inside the panel's head band, clear of the run's pause button above it.
        {Row::round, "Close", {1.0f, 1.0f}, {-80.0f, -91.0f},  nullptr,  "icon_close.svg",    1, false,
         &TutorialGUI::OnCloseButtonClick, 110.0f},
        {Row::round, "Home",  kBottom,      {-130.0f, 120.0f}, nullptr,  "icon_home.svg",     6, false,
         &TutorialGUI::onHomeButtonClick, 150.0f},
        {Row::round, "Sound", kBottom,      {130.0f, 120.0f},  nullptr,  "icon_sound_on.svg", 7, false,
         &TutorialGUI::OnSoundButtonClick, 150.0f},
    });
    // clang-format on
    tutorial.soundButton = buttons[3];
    // The enabled picture is the one the Sound button is built with above; keep the two the same.
    tutorial.soundEnabledImage = "icon_sound_on.svg";
    tutorial.soundDisabledImage = "icon_sound_off.svg";
    // Entry 0 is GOT IT, not the round Close; both call the same handler.
    x.shortcuts.tutorialClose = buttons[0];
    // A first flight opens with the tutorial, once: the store remembers that it has been shown.
    if (auto* play = x.parts.mainMenuPlayButton.get())
        play->onClick.listeners.push_back([ref = engine::Ref<TutorialGUI>(tutorial)] {
            // Tested when play is pressed, not while building: the tutorial opens only if the
            // state is `game` by then. The listener lives on the menu's button, so it checks that
            // the tutorial still exists first.
            if (ref && VerdaxGameManager::instance &&
                VerdaxGameManager::instance->gameState == VerdaxGameManager::GameState::game)
                ref->ShowIfNeverAppeared();
        });
    x.manager.tutorialGUI = &tutorial;
    x.parts.tutorialScreen = s.ref();
}

}  // namespace gamescreens
