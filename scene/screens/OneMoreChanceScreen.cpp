#include <fmt/format.h>

#include <cmath>

#include "game/rules/VerdaxGameManager.h"
#include "platform/services/AdsSdk.h"
#include "platform/ui/Graphic.h"
#include "scene/screens/Screens.h"
#include "screens/OneMoreChanceGUI.h"

namespace gamescreens {

void buildOneMoreChance(Screens& x) {
    ScreenBuilder& b = x.b;
    auto [s, chance, p] =
        b.framedScreen<OneMoreChanceGUI>("OneMoreChance", 25, {0.0f, 60.0f}, {860.0f, 900.0f}, "ONE MORE CHANCE?");
    // Under the title band (the top 126 units), not touching it.
    b.text("Offer", p, {0.5f, 0.5f}, {0.0f, 255.0f}, {760.0f, 90.0f}, "Fly on from where you were hit", 48.0f, kSky,
           false);
    // The seconds left to decide, large: the offer does not wait for ever.
    chance.countdownText = &b.text("Countdown", p, {0.5f, 0.5f}, {0.0f, 130.0f}, {300.0f, 150.0f}, "", 130.0f, kGold);
    using Row = ButtonRow<OneMoreChanceGUI>;
    // clang-format off
    const auto buttons = b.buttons<OneMoreChanceGUI>(p, chance, {
        {Row::wide, "Continue", kCentre, {0.0f, -30.0f},  "CONTINUE",  "icon_video.svg", 1, true},
        {Row::wide, "NoThanks", kCentre, {0.0f, -300.0f}, "NO THANKS", nullptr,          2, false,
         &OneMoreChanceGUI::OnGameOverButtonClick},
    });
    // clang-format on
    // What CONTINUE costs, said before the press.
    const int videoSeconds = static_cast<int>(std::ceil(engine::AdsSdk::videoSeconds()));
    b.text("Cost", p, {0.5f, 0.5f}, {0.0f, -160.0f}, {760.0f, 60.0f},
           fmt::format("CONTINUE plays a {}-second video first", videoSeconds), 36.0f, kWhite, false);
    // A press beside the card, like NO THANKS, goes straight on to the game over.
    for (engine::Transform* child : s.transform().children())
        if (child->object().name == "Shade") {
            auto& beside = child->object().add<engine::Button>();
            beside.navigable = false;
            onClick(beside, chance, &OneMoreChanceGUI::OnGameOverButtonClick);
        }
    x.parts.oneMoreChanceVideoButton = buttons[0];  // the services bind the video
    x.shortcuts.oneMoreChanceButton = buttons[0];
    x.shortcuts.oneMoreChanceDecline = buttons[1];
    x.manager.oneMoreChanceGUI = &chance;
    // A video watched to the end flies on where the plane was lost; anything else ends the run.
    chance.onRewardVideoSuccess.listeners.push_back([] {
        if (auto gm = VerdaxGameManager::instance) gm->ContinueAfterOneMoreChance();
    });
    chance.onRewardVideoFail.listeners.push_back([] {
        if (auto gm = VerdaxGameManager::instance) gm->EndRunWithoutOneMoreChance();
    });
}

}  // namespace gamescreens
