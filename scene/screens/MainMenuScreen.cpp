#include "platform/ui/Graphic.h"
#include "scene/screens/Screens.h"
#include "screens/FadeText.h"
#include "screens/MainMenuGUI.h"

using engine::SceneObject;

namespace gamescreens {

void buildMainMenu(Screens& x) {
    ScreenBuilder& b = x.b;
    SceneObject& s = b.screen("MainMenu", 10, true);
    auto& menu = s.add<MainMenuGUI>();
    s.add<GUICanvas>();
    b.shade(s, 0.3f);  // light: the plane waiting at the centre stays in view, white words stand out
    SceneObject& logo = b.image("Logo", s, kTop, {0.0f, -330.0f}, {900.0f, 300.0f}, "logo.svg").object();
    b.animate(logo, 0.0f);
    engine::Text& title = b.text("Title", s, kTop, {0.0f, -540.0f}, {1000.0f, 130.0f}, "VERDAX SKIES", 110.0f, kWhite);
    b.animate(title.object(), kInterfaceStagger);

    SceneObject& records = b.image("Records", s, kCentre, {0.0f, 200.0f}, {760.0f, 280.0f}, "panel.svg").object();
    b.animate(records, 2 * kInterfaceStagger);
    // The labels end in a space: the figure follows them.
    menu.highscoreText =
        &b.text("HighScore", records, {0.5f, 0.5f}, {0.0f, 60.0f}, {700.0f, 100.0f}, "BEST  ", 72.0f, kGold);
    menu.gamesPlayedText = &b.text("GamesPlayed", records, {0.5f, 0.5f}, {0.0f, -60.0f}, {700.0f, 90.0f},
                                   "GAMES PLAYED  ", 52.0f, kSky, false);

    using Row = ButtonRow<MainMenuGUI>;
    // clang-format off
    const auto buttons = b.buttons<MainMenuGUI>(s, menu, {
        {Row::wide,  "Play", kCentre, {0.0f, -200.0f},    "PLAY",  "icon_play.svg", 3, true,
         &MainMenuGUI::OnPlayButtonClick},
        {Row::round, "Shop", kCentre, {-200.0f, -480.0f}, nullptr, "icon_shop.svg", 4},
        {Row::round, "Rate", kCentre, {200.0f, -480.0f},  nullptr, "icon_star.svg", 5},
        {Row::round, "Settings", {1.0f, 1.0f}, {-110.0f, -110.0f}, nullptr, "icon_settings.svg", 6, false,
         nullptr, 150.0f},
        {Row::round, "Quit", {0.0f, 1.0f}, {110.0f, -110.0f}, nullptr, "icon_quit.svg", 6, false, nullptr, 150.0f},
    });
    // clang-format on
    x.parts.mainMenuSettingsButton = buttons[3];
    x.parts.mainMenuQuitButton = buttons[4];
    x.shortcuts.playButton = buttons[0];
    menu.playButton = buttons[0];
    x.parts.mainMenuPlayButton = buttons[0];
    x.parts.mainMenuShopButton = buttons[1];  // the shop and the services bind these two
    x.parts.mainMenuRateButton = buttons[2];

    // Between the round buttons and the hint, shown while a best run is kept.
    engine::Button& watchBest = b.smallButton("WatchBest", s, kCentre, {0.0f, -650.0f}, "WATCH BEST", "icon_play.svg");
    b.animate(watchBest.object(), 7.0f * kInterfaceStagger);
    onClick(watchBest, menu, &MainMenuGUI::OnWatchBestClick);
    menu.watchBestButton = &watchBest;

    engine::Text& hint =
        b.text("Hint", s, kBottom, {0.0f, 200.0f}, {1000.0f, 80.0f}, "ENTER OR SPACE TO PLAY", 44.0f, kWhite, false);
    hint.object().add<FadeText>().effectTime = 0.9f;  // a slow blink that reads as an invitation, not an alarm
    x.manager.mainMenuGUI = &menu;
}

}  // namespace gamescreens
