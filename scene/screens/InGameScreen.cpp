#include "platform/ui/Graphic.h"
#include "scene/screens/Screens.h"
#include "screens/InGameGUI.h"
#include "screens/MissileHint.h"

using engine::SceneObject;
using engine::Vec2;

namespace gamescreens {

void buildInGame(Screens& x) {
    ScreenBuilder& b = x.b;
    SceneObject& s = b.screen("InGame", 10, false);
    auto& hud = s.add<InGameGUI>();
    s.add<GUICanvas>();
    // The run's banner takes the top 150 units of the screen; the figures and buttons sit under it, in one
    // row: every box and button of the row shares its middle line and its height.
    constexpr float kRowY = -265.0f, kRowHeight = 160.0f;
    SceneObject& scoreBack = b.image("ScoreBack", s, kTop, {0.0f, kRowY}, {380.0f, kRowHeight}, "panel.svg").object();
    b.animate(scoreBack, 0.0f);
    hud.scoreText = &b.text("Score", scoreBack, {0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 150.0f}, "0", 110.0f, kWhite);
    hud.scoreText->minShrink = 0.4f;  // ten digits still fit the box

    SceneObject& coinBack =
        b.image("CoinsBack", s, {0.0f, 1.0f}, {200.0f, kRowY}, {300.0f, kRowHeight}, "panel.svg").object();
    b.animate(coinBack, kInterfaceStagger);
    b.image("CoinIcon", coinBack, {0.0f, 0.5f}, {64.0f, 0.0f}, {84.0f, 84.0f}, "icon_coin.svg");
    hud.specialPointsText = &b.text("Coins", coinBack, {0.5f, 0.5f}, {45.0f, 0.0f}, {170.0f, 100.0f}, "0", 68.0f,
                                    kGold);  // clear of the coin

    // A newcomer's hint between the plane and the wheel, where the eyes go while steering; narrow enough
    // to leave the edge arrows at its height in view.
    SceneObject& hint = b.image("Hint", s, kCentre, {0.0f, -250.0f}, {800.0f, 120.0f}, "hint.svg").object();
    b.text("HintText", hint, kCentre, {0.0f, 0.0f}, {740.0f, 100.0f}, "Lead the missiles into each other", 42.0f,
           kWhite);
    hint.setActive(false);
    s.add<MissileHint>().panel = hint.ref();

    using Row = ButtonRow<InGameGUI>;
    const Vec2 corner{1.0f, 1.0f};
    // clang-format off
    const auto buttons = b.buttons<InGameGUI>(s, hud, {
        {Row::round, "Pause",    corner, {-120.0f, kRowY}, nullptr, "icon_pause.svg", 1, false,
         &InGameGUI::OnPauseButtonClick, kRowHeight},
        {Row::round, "Tutorial", corner, {-300.0f, kRowY}, nullptr, "icon_help.svg",  2, false,
         &InGameGUI::OnTutorialButtonClick, kRowHeight},
    });
    // clang-format on
    x.shortcuts.pauseButton = buttons[0];
    hud.pauseButton = buttons[0];
    hud.tutorialButton = buttons[1];
    x.manager.inGameGUI = &hud;
    x.parts.inGameScreen = s.ref();
}

}  // namespace gamescreens
