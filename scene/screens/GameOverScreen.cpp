#include <fmt/format.h>

#include <cstdint>

#include "platform/ui/Graphic.h"
#include "platform/ui/RowLayout.h"
#include "scene/screens/Screens.h"
#include "screens/FlyingText.h"
#include "screens/GameOverGUI.h"
#include "screens/LikeUsButton.h"

using engine::SceneObject;

namespace gamescreens {

void buildGameOver(Screens& x) {
    ScreenBuilder& b = x.b;
    SceneObject& s = b.screen("GameOver", 20, false);
    auto& over = s.add<GameOverGUI>();
    s.add<GUICanvas>();
    b.shade(s, 0.4f);  // the field of the lost run stays in view behind the figures
    engine::Text& title = b.text("Title", s, kTop, {0.0f, -260.0f}, {1000.0f, 160.0f}, "GAME OVER", 120.0f, kWhite);
    b.animate(title.object(), 0.0f);
    SceneObject& p = b.image("Scores", s, kCentre, {0.0f, 330.0f}, {800.0f, 560.0f}, "panel.svg").object();
    b.animate(p, kInterfaceStagger);
    b.text("ScoreLabel", p, {0.5f, 1.0f}, {0.0f, -70.0f}, {700.0f, 70.0f}, "SCORE", 48.0f, kSky);
    over.scoreText = &b.text("Score", p, {0.5f, 1.0f}, {0.0f, -175.0f}, {700.0f, 140.0f}, "0", 130.0f, kWhite);
    // A run that beat the best says so, on the panel's top right corner.
    engine::Text& best =
        b.text("NewBest", p, {1.0f, 1.0f}, {-130.0f, -70.0f}, {200.0f, 60.0f}, "NEW BEST!", 36.0f, kGold);
    best.object().setActive(false);
    over.newBestMark = best.object().ref();
    // How long the run lasted, under its score.
    over.timeText = &b.text("RunTime", p, {0.5f, 1.0f}, {0.0f, -285.0f}, {700.0f, 60.0f}, "", 44.0f, kSky, false);
    // The two figures keep inside the panel's inner frame (40 units in) and clear of the coin.
    b.text("BestLabel", p, {0.25f, 0.0f}, {0.0f, 200.0f}, {320.0f, 60.0f}, "BEST", 44.0f, kSky);
    over.highScoreText = &b.text("HighScore", p, {0.25f, 0.0f}, {0.0f, 110.0f}, {320.0f, 100.0f}, "0", 76.0f, kGold);
    b.text("CoinsLabel", p, {0.75f, 0.0f}, {0.0f, 200.0f}, {320.0f, 60.0f}, "COINS", 44.0f, kSky);
    b.image("CoinIcon", p, {0.75f, 0.0f}, {-116.0f, 110.0f}, {72.0f, 72.0f}, "icon_coin.svg");
    over.diamondText = &b.text("Coins", p, {0.75f, 0.0f}, {40.0f, 110.0f}, {220.0f, 100.0f}, "0", 76.0f, kGold);
    for (engine::Text* figure : {over.highScoreText.get(), over.diamondText.get()}) figure->minShrink = 0.5f;

    // The round buttons sit in a row, 230 units apart and centred whichever of them are shown.
    SceneObject& roundRow = b.rect("RoundButtons", s, kCentre, {0.0f, -610.0f}, {920.0f, 170.0f});
    roundRow.add<engine::RowLayout>().spacing = 230.0f;
    using Row = ButtonRow<GameOverGUI>;
    const auto round = [](const char* name, int i, const char* icon) {
        return Row{Row::round, name, kCentre, {0.0f, 0.0f}, nullptr, icon, 4 + i, false, nullptr, 170.0f};
    };
    // clang-format off
    auto buttons = b.buttons<GameOverGUI>(s, over, {
        {Row::wide, "PlayAgain", kCentre, {0.0f, -130.0f}, "PLAY AGAIN", "icon_play.svg",  2, true,
         &GameOverGUI::OnPlayButtonClick},
        {Row::wide, "FreeCoins", kCentre, {0.0f, -360.0f}, "FREE COINS", "icon_video.svg", 3},
    });
    const auto rounds = b.buttons<GameOverGUI>(roundRow, over, {
        round("Shop", 0, "icon_shop.svg"),
        round("Leaderboard", 1, "icon_trophy.svg"),
        round("Share", 2, "icon_share.svg"),
        round("Like", 3, "icon_like.svg"),
    });
    // clang-format on
    buttons.insert(buttons.end(), rounds.begin(), rounds.end());
    // Every round button says what it is for, under it, as the like button's offer does.
    const char* const captions[] = {"SHOP", "SCORES", "SHARE"};
    for (std::size_t i = 0; i < 3; ++i)
        b.text("Caption", rounds[i]->object(), {0.5f, 0.0f}, {0.0f, -40.0f}, {220.0f, 60.0f}, captions[i], 34.0f, kSky);
    over.GetCoinButton = buttons[1];
    // A granted reward flies from the video button to the coin counter: (230, 160) from the middle.
    engine::Text& grant = b.text("CoinGrant", s, kCentre, {0.0f, -360.0f}, {300.0f, 130.0f}, "", 96.0f, kGold);
    auto& fly = grant.object().add<FlyingText>();
    fly.to = {230.0f, 160.0f};
    over.onCoinsGranted.listeners.push_back([ref = engine::Ref<FlyingText>(fly)](std::int32_t coins) {
        if (ref) ref->Fly(fmt::format("+{}", coins));
    });
    // The like button tells what it is for, with a caption that breathes.
    engine::Text& likeCaption = b.text("LikeCaption", buttons[5]->object(), {0.5f, 0.0f}, {0.0f, -40.0f},
                                       {220.0f, 60.0f}, "NO ADS 1H", 34.0f, kGold);
    auto& like = buttons[5]->object().add<LikeUsButton>();
    like.descriptionText = &likeCaption;
    like.animationVelocity = 0.4f;  // a breath of about half a second each way
    // Watching a kept run: a row of its own over the title, centred whichever of the two are kept; the foot
    // is the toast's, and the run's own buttons keep their places.
    SceneObject& watchRow = b.rect("WatchButtons", s, kTop, {0.0f, -95.0f}, {920.0f, 130.0f});
    watchRow.add<engine::RowLayout>().spacing = 470.0f;
    engine::Button& watchBest =
        b.smallButton("WatchBest", watchRow, kCentre, {0.0f, 0.0f}, "WATCH BEST", "icon_play.svg");
    engine::Button& watchLast =
        b.smallButton("WatchLast", watchRow, kCentre, {0.0f, 0.0f}, "WATCH LAST", "icon_play.svg");
    for (engine::Button* watch : {&watchBest, &watchLast}) b.animate(watch->object(), 6.0f * kInterfaceStagger);
    onClick(watchBest, over, &GameOverGUI::OnWatchBestClick);
    onClick(watchLast, over, &GameOverGUI::OnWatchLastClick);
    over.watchBestButton = &watchBest;
    over.watchLastButton = &watchLast;
    // The shop and the services bind these.
    x.parts.gameOverShopButton = buttons[2];
    x.parts.gameOverLeaderboardButton = buttons[3];
    x.parts.gameOverShareButton = buttons[4];
    x.parts.gameOverLikeButton = buttons[5];
    x.parts.gameOverCoinButton = buttons[1];
    x.shortcuts.playAgainButton = buttons[0];
    x.manager.gameOverGUI = &over;
    x.parts.gameOverPlayButton = buttons[0];
}

}  // namespace gamescreens
