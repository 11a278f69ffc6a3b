#include "scene/ScreensScene.h"

#include <fmt/format.h>

#include <initializer_list>
#include <string>

#include "game/rules/VerdaxGameManager.h"
#include "game/sound/BackgroundMusic.h"
#include "game/sound/SoundsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scene/InterfaceBuilder.h"
#include "screens/DesktopShortcuts.h"
#include "screens/FadeText.h"
#include "screens/FlyingText.h"
#include "screens/GUICanvas.h"
#include "screens/GUIEffect.h"
#include "screens/GUIElement.h"
#include "screens/GUIManager.h"
#include "screens/GameOverGUI.h"
#include "screens/InGameGUI.h"
#include "screens/LikeUsButton.h"
#include "screens/MainMenuGUI.h"
#include "screens/MissileHint.h"
#include "screens/OneMoreChanceGUI.h"
#include "screens/PauseGUI.h"
#include "screens/Toast.h"
#include "screens/TutorialGUI.h"

using engine::Rgba;
using engine::SceneObject;
using engine::Vec2;

namespace {

// One palette for every screen, taken from the button pictures.
const Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Rgba kGold{1.0f, 0.820f, 0.400f, 1.0f};   // figures that matter: scores and coins
const Rgba kSky{0.435f, 0.827f, 1.0f, 1.0f};    // captions
const Rgba kDim{0.051f, 0.090f, 0.161f, 0.7f};  // behind the frozen screens: the run stays visible

/// A button of a screen's table (a row a button, laid out by hand): its look and place, its turn in the
/// screen's pop-in, and the screen's operation it calls (none: another builder binds it).
template <class Screen>
struct ButtonRow {
    enum Kind { wide, round };
    Kind kind;
    const char* name;
    Vec2 anchor;
    Vec2 position;
    const char* caption;  ///< wide buttons only
    const char* icon;
    int turn;  ///< pops in after this many staggers
    bool pulse = false;
    void (Screen::*action)() = nullptr;
    float diameter = 180.0f;  ///< round buttons only
};

struct Builder : InterfaceBuilder {
    /// A screen: its own canvas over the whole window, drawn above the world.
    SceneObject& screen(const std::string& name, int sortingOrder, bool active) {
        SceneObject& o = scene.create(name);
        o.add<engine::RectTransform>();
        auto& canvas = o.add<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        o.add<engine::CanvasRenderer>();
        o.setActive(active);
        return o;
    }

    /// A translucent full-window shade that also keeps the pointer off whatever lies below.
    void shade(SceneObject& screen, float alpha = kDim.a) {
        SceneObject& o = scene.create("Shade", &screen);
        auto& rt = o.add<engine::RectTransform>();
        rt.anchorMin = {0.0f, 0.0f};
        rt.anchorMax = {1.0f, 1.0f};
        rt.sizeDelta = {0.0f, 0.0f};
        auto& img = o.add<engine::Image>();
        img.color = Rgba{kDim.r, kDim.g, kDim.b, alpha};
    }

    /// A wide orange button with a caption (and an icon on its left).
    engine::Button& wideButton(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                               const std::string& caption, const std::string& icon = {}) {
        SceneObject& o = rect(name, parent, anchor, position, {700.0f, 200.0f});
        auto& img = o.add<engine::Image>();
        img.picture = "button.svg";
        auto& button = o.add<engine::Button>();
        const float textShift = icon.empty() ? 0.0f : 50.0f;
        const float fontSize = caption.size() > 7 ? 54.0f : 64.0f;  // long captions keep clear of the icon
        text("Caption", o, {0.5f, 0.5f}, {textShift, 6.0f}, {500.0f, 120.0f}, caption, fontSize, kWhite);
        if (!icon.empty()) image("Icon", o, {0.0f, 0.5f}, {100.0f, 6.0f}, {96.0f, 96.0f}, icon);
        return button;
    }

    /// A round blue button with an icon; `name` is what the report calls it.
    engine::Button& roundButton(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                                const std::string& icon, float diameter = 180.0f) {
        SceneObject& o = rect(name, parent, anchor, position, {diameter, diameter});
        auto& img = o.add<engine::Image>();
        img.picture = "button_round.svg";
        auto& button = o.add<engine::Button>();
        image("Icon", o, {0.5f, 0.5f}, {0.0f, diameter * 0.04f}, {diameter * 0.56f, diameter * 0.56f}, icon);
        return button;
    }

    /// A screen's buttons, made in the table's order, popping in on their turns and bound to `screen`.
    template <class Screen>
    std::vector<engine::Button*> buttons(SceneObject& parent, Screen& screen,
                                         std::initializer_list<ButtonRow<Screen>> rows) {
        std::vector<engine::Button*> made;
        for (const ButtonRow<Screen>& row : rows) {
            engine::Button& b =
                row.kind == ButtonRow<Screen>::wide
                    ? wideButton(row.name, parent, row.anchor, row.position, row.caption, row.icon ? row.icon : "")
                    : roundButton(row.name, parent, row.anchor, row.position, row.icon, row.diameter);
            animate(b.object(), static_cast<float>(row.turn) * kInterfaceStagger, row.pulse);
            if (row.action) onClick(b, screen, row.action);
            made.push_back(&b);
        }
        return made;
    }

    /// A screen over the run: its component, a shade and a titled panel that pops in first.
    template <class Screen>
    struct Framed {
        SceneObject& screen;
        Screen& gui;
        SceneObject& panel;
    };
    template <class Screen>
    Framed<Screen> framedScreen(const std::string& name, int sortingOrder, Vec2 position, Vec2 size,
                                const std::string& title) {
        SceneObject& s = screen(name, sortingOrder, false);
        auto& gui = s.add<Screen>();
        s.add<GUICanvas>();
        shade(s);
        SceneObject& p = panel(s, position, size, title);
        animate(p, 0.0f);
        return {s, gui, p};
    }

    SceneObject& panel(SceneObject& screen, Vec2 position, Vec2 size, const std::string& title) {
        engine::Image& p = image("Panel", screen, {0.5f, 0.5f}, position, size, "panel.svg");
        // The panel picture's darker head band is 14 % of its height.
        text("Title", p.object(), {0.5f, 1.0f}, {0.0f, -size.y * 0.07f}, {size.x - 80.0f, size.y * 0.12f}, title,
             size.y * 0.065f, kWhite);
        return p.object();
    }
};

engine::SceneObject& buildSounds(engine::Scene& scene) {
    SceneObject& sounds = scene.create("Sounds");
    auto& manager = sounds.add<SoundsManager>();
    auto source = [&](const char* name, const char* clip, float volume) {
        SceneObject& o = scene.create(name, &sounds);
        auto& s = o.add<engine::AudioSource>();
        s.clip = clip;
        s.setVolume(volume);
        return engine::Ref<engine::AudioSource>(&s);
    };
    // Interface clicks sit under the effects of play, which carry the news.
    manager.MenuButtonAudioSource = source("ButtonSound", "button.wav", 0.6f);
    manager.Pickup = source("PickupSound", "pickup.wav", 0.9f);
    manager.Point = source("PointSound", "point.wav", 0.8f);
    manager.GameOver = source("GameOverSound", "gameover.wav", 1.0f);

    SceneObject& music = scene.create("Music");
    auto& track = music.add<engine::AudioSource>();
    track.clip = "music.wav";
    track.group = engine::AudioGroup::music;  // the player's music volume, not the effects'

    track.setVolume(0.55f);      // under the effects: the music is a bed, not the news
    track.playOnEnable = false;  // the music belongs to the runs: the first play starts it
    music.add<BackgroundMusic>();
    return sounds;
}

/// What the screens' builders share: the builder, the screen manager and the desktop shortcuts.
struct Screens {
    Builder& b;
    GUIManager& manager;
    DesktopShortcuts& shortcuts;
    GameSceneParts& parts;
};

constexpr Vec2 kTop{0.5f, 1.0f}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0.0f};

void buildMainMenu(Screens& x) {
    Builder& b = x.b;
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

    engine::Text& hint =
        b.text("Hint", s, kBottom, {0.0f, 200.0f}, {1000.0f, 80.0f}, "ENTER OR SPACE TO PLAY", 44.0f, kWhite, false);
    hint.object().add<FadeText>().effectTime = 0.9f;  // a slow blink that reads as an invitation, not an alarm
    x.manager.mainMenuGUI = &menu;
}

void buildInGame(Screens& x) {
    Builder& b = x.b;
    SceneObject& s = b.screen("InGame", 10, false);
    auto& hud = s.add<InGameGUI>();
    s.add<GUICanvas>();
    // The run's banner takes the top 150 units of the screen; the figures and buttons sit under it, in one
    // row: every box and button of the row shares its middle line and its height.
    constexpr float kRowY = -265.0f, kRowHeight = 160.0f;
    SceneObject& scoreBack = b.image("ScoreBack", s, kTop, {0.0f, kRowY}, {380.0f, kRowHeight}, "panel.svg").object();
    b.animate(scoreBack, 0.0f);
    hud.scoreText = &b.text("Score", scoreBack, {0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 150.0f}, "0", 110.0f, kWhite);

    SceneObject& coinBack =
        b.image("CoinsBack", s, {0.0f, 1.0f}, {200.0f, kRowY}, {300.0f, kRowHeight}, "panel.svg").object();
    b.animate(coinBack, kInterfaceStagger);
    b.image("CoinIcon", coinBack, {0.0f, 0.5f}, {64.0f, 0.0f}, {84.0f, 84.0f}, "icon_coin.svg");
    hud.specialPointsText =
        &b.text("Coins", coinBack, {0.5f, 0.5f}, {40.0f, 0.0f}, {190.0f, 100.0f}, "0", 68.0f, kGold);

    // A newcomer's hint between the plane and the wheel, where the eyes go while steering.
    SceneObject& hint = b.image("Hint", s, kCentre, {0.0f, -250.0f}, {900.0f, 120.0f}, "hint.svg").object();
    b.text("HintText", hint, kCentre, {0.0f, 0.0f}, {820.0f, 100.0f}, "Lead the missiles into each other", 42.0f,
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

void buildPause(Screens& x) {
    Builder& b = x.b;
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
    x.shortcuts.resumeButton = buttons[0];
    x.manager.pauseGUI = &pause;
}

void buildTutorial(Screens& x) {
    Builder& b = x.b;
    auto [s, tutorial, p] =
        b.framedScreen<TutorialGUI>("Tutorial", 40, {0.0f, -40.0f}, {900.0f, 1300.0f}, "HOW TO FLY");
    struct Line {
        const char* icon;
        const char* text;
    };
    const Line lines[] = {
        {"wheel.svg", "Turn the wheel to steer"},
        {"missile.svg", "Make two missiles collide: +10"},
        {"point.svg", "Take points for score and coins"},
        {"bonus.svg", "A shield keeps you safe for a while"},
    };
    float y = 360.0f;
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
    tutorial.soundEnabledImage = "icon_sound_on.svg";
    tutorial.soundDisabledImage = "icon_sound_off.svg";
    x.shortcuts.tutorialClose = buttons[0];
    // A first flight opens with the tutorial, once: the store remembers that it has been shown.
    if (auto* play = x.parts.mainMenuPlayButton.get())
        play->onClick.listeners.push_back([ref = engine::Ref<TutorialGUI>(tutorial)] {
            if (ref && VerdaxGameManager::instance &&
                VerdaxGameManager::instance->gameState == VerdaxGameManager::GameState::game)
                ref->ShowIfNeverAppeared();
        });
    x.manager.tutorialGUI = &tutorial;
    x.parts.tutorialScreen = s.ref();
}

void buildGameOver(Screens& x) {
    Builder& b = x.b;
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
    // How long the run lasted, under its score.
    over.timeText = &b.text("RunTime", p, {0.5f, 1.0f}, {0.0f, -285.0f}, {700.0f, 60.0f}, "", 44.0f, kSky, false);
    b.text("BestLabel", p, {0.25f, 0.0f}, {0.0f, 200.0f}, {360.0f, 60.0f}, "BEST", 44.0f, kSky);
    over.highScoreText = &b.text("HighScore", p, {0.25f, 0.0f}, {0.0f, 110.0f}, {360.0f, 100.0f}, "0", 76.0f, kGold);
    b.text("CoinsLabel", p, {0.75f, 0.0f}, {0.0f, 200.0f}, {360.0f, 60.0f}, "COINS", 44.0f, kSky);
    b.image("CoinIcon", p, {0.75f, 0.0f}, {-90.0f, 110.0f}, {72.0f, 72.0f}, "icon_coin.svg");
    over.diamondText = &b.text("Coins", p, {0.75f, 0.0f}, {30.0f, 110.0f}, {220.0f, 100.0f}, "0", 76.0f, kGold);

    // The four round buttons sit in a row, 230 units apart.
    using Row = ButtonRow<GameOverGUI>;
    const auto round = [](const char* name, int i, const char* icon) {
        return Row{Row::round, name,  kCentre, {-345.0f + 230.0f * static_cast<float>(i), -610.0f},
                   nullptr,    icon,  4 + i,   false,
                   nullptr,    170.0f};
    };
    // clang-format off
    const auto buttons = b.buttons<GameOverGUI>(s, over, {
        {Row::wide, "PlayAgain", kCentre, {0.0f, -130.0f}, "PLAY AGAIN", "icon_play.svg",  2, true,
         &GameOverGUI::OnPlayButtonClick},
        {Row::wide, "FreeCoins", kCentre, {0.0f, -360.0f}, "FREE COINS", "icon_video.svg", 3},
        round("Shop", 0, "icon_shop.svg"),
        round("Leaderboard", 1, "icon_trophy.svg"),
        round("Share", 2, "icon_share.svg"),
        round("Like", 3, "icon_like.svg"),
    });
    // clang-format on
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
                                       {260.0f, 60.0f}, "NO ADS 1H", 34.0f, kGold);
    auto& like = buttons[5]->object().add<LikeUsButton>();
    like.descriptionText = &likeCaption;
    like.animationVelocity = 0.4f;  // a breath of about half a second each way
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

void buildOneMoreChance(Screens& x) {
    Builder& b = x.b;
    auto [s, chance, p] =
        b.framedScreen<OneMoreChanceGUI>("OneMoreChance", 25, {0.0f, 60.0f}, {860.0f, 900.0f}, "ONE MORE CHANCE?");
    b.text("Offer", p, {0.5f, 0.5f}, {0.0f, 300.0f}, {760.0f, 90.0f}, "Watch a video and fly on", 48.0f, kSky, false);
    // The seconds left to decide, large: the offer does not wait for ever.
    chance.countdownText = &b.text("Countdown", p, {0.5f, 0.5f}, {0.0f, 170.0f}, {300.0f, 150.0f}, "", 130.0f, kGold);
    using Row = ButtonRow<OneMoreChanceGUI>;
    // clang-format off
    const auto buttons = b.buttons<OneMoreChanceGUI>(p, chance, {
        {Row::wide, "Continue", kCentre, {0.0f, -20.0f},  "CONTINUE",  "icon_video.svg", 1, true},
        {Row::wide, "NoThanks", kCentre, {0.0f, -270.0f}, "NO THANKS", nullptr,          2, false,
         &OneMoreChanceGUI::OnGameOverButtonClick},
    });
    // clang-format on
    x.parts.oneMoreChanceVideoButton = buttons[0];  // the services bind the video
    x.shortcuts.oneMoreChanceButton = buttons[0];
    x.manager.oneMoreChanceGUI = &chance;
    // A video watched to the end flies on where the plane was lost; anything else ends the run.
    chance.onRewardVideoSuccess.listeners.push_back([] {
        if (auto gm = VerdaxGameManager::instance) gm->ContinueAfterOneMoreChance();
    });
    chance.onRewardVideoFail.listeners.push_back([] {
        if (auto gm = VerdaxGameManager::instance) gm->EndRunWithoutOneMoreChance();
    });
}

/// The toast: low on the screen over everything, the dialogs included, so that "Copied" shows over the share
/// sheet. Its card lets the pointer through to the wheel below; only its button takes presses.
void buildToast(Screens& x) {
    Builder& b = x.b;
    SceneObject& s = b.screen("Toasts", 1010, true);
    auto& toast = s.add<Toast>();
    // Low, under the game-over buttons and over only the rim of the run's wheel.
    SceneObject& card = b.image("Toast", s, kBottom, {0.0f, 100.0f}, {900.0f, 150.0f}, "toast.svg").object();
    card.add<engine::CanvasRenderer>();
    toast.panel = card.ref();
    engine::Text& label = b.text("ToastText", card, kCentre, {0.0f, 4.0f}, {820.0f, 130.0f}, "", 40.0f, kWhite, false);
    label.wordWrap = true;
    toast.label = &label;
    SceneObject& button = b.rect("ToastButton", card, {1.0f, 0.5f}, {-190.0f, 4.0f}, {340.0f, 110.0f});
    button.add<engine::Image>().picture = "button.svg";
    toast.button = &button.add<engine::Button>();
    toast.buttonLabel = &b.text("Caption", button, kCentre, {0.0f, 5.0f}, {300.0f, 80.0f}, "", 34.0f, kWhite);
}

}  // namespace

void bindGameScreens(VerdaxGameManager& manager) {
    manager.onShowInGameGUI.listeners.push_back([] {
        if (auto gui = GUIManager::instance) gui->ShowInGameGUI();
    });
    manager.onOfferOneMoreChance.listeners.push_back([] {
        if (auto gui = GUIManager::instance) gui->ShowOneMoreChanceGUI();
    });
    manager.onShowGameOverGUI.listeners.push_back([] {
        if (auto gui = GUIManager::instance) gui->ShowGameOverGUI();
        if (auto hud = InGameGUI::instance) hud->object().setActive(false);
    });
}

void buildScreens(engine::Scene& scene, GameSceneParts& parts) {
    buildSounds(scene);
    if (auto* manager = parts.managers ? parts.managers->get<VerdaxGameManager>() : nullptr) bindGameScreens(*manager);
    Builder b{scene};
    SceneObject& managerObject = scene.create("GUIManager");
    auto& manager = managerObject.add<GUIManager>();
    auto& shortcuts = managerObject.add<DesktopShortcuts>();
    parts.screens = managerObject.ref();

    Screens screens{b, manager, shortcuts, parts};
    buildMainMenu(screens);
    buildInGame(screens);
    buildPause(screens);
    buildTutorial(screens);
    buildGameOver(screens);
    buildOneMoreChance(screens);
    buildToast(screens);
}
