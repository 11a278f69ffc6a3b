#include "scene/ScreensScene.h"

#include <initializer_list>
#include <string>

#include "game/BackgroundMusic.h"
#include "game/SoundsManager.h"
#include "game/VerdaxGameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scene/InterfaceBuilder.h"
#include "ui/DesktopShortcuts.h"
#include "ui/FadeText.h"
#include "ui/GUICanvas.h"
#include "ui/GUIEffect.h"
#include "ui/GUIElement.h"
#include "ui/GUIManager.h"
#include "ui/GameOverGUI.h"
#include "ui/InGameGUI.h"
#include "ui/LikeUsButton.h"
#include "ui/MainMenuGUI.h"
#include "ui/OneMoreChanceGUI.h"
#include "ui/PauseGUI.h"
#include "ui/TutorialGUI.h"

using engine::Rgba;
using engine::SceneObject;
using engine::Vec2;

namespace {

// One palette for every screen, taken from the button pictures.
const Rgba kInk{0.169f, 0.176f, 0.259f, 1.0f};  // the pictures' outline colour
const Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Rgba kGold{1.0f, 0.820f, 0.400f, 1.0f};   // figures that matter: scores and coins
const Rgba kSky{0.435f, 0.827f, 1.0f, 1.0f};    // captions
const Rgba kDim{0.051f, 0.090f, 0.161f, 0.7f};  // behind the frozen screens: the run stays visible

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
    track.setVolume(0.55f);      // under the effects: the music is a bed, not the news
    track.playOnEnable = false;  // the music belongs to the runs: the first play starts it
    music.add<BackgroundMusic>();
    return sounds;
}

}  // namespace

void bindGameScreens(VerdaxGameManager& manager) {
    manager.onShowInGameGUI.listeners.push_back([] {
        if (auto gui = GUIManager::instance) gui->ShowInGameGUI();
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

    const Vec2 top{0.5f, 1.0f}, centre{0.5f, 0.5f}, bottom{0.5f, 0.0f};

    // ---- main menu -------------------------------------------------------------------------
    {
        SceneObject& s = b.screen("MainMenu", 10, true);
        auto& menu = s.add<MainMenuGUI>();
        s.add<GUICanvas>();
        b.shade(s, 0.3f);  // light: the plane waiting at the centre stays in view, white words stand out
        SceneObject& logo = b.image("Logo", s, top, {0.0f, -330.0f}, {900.0f, 300.0f}, "logo.svg").object();
        b.animate(logo, 0.0f);
        engine::Text& title =
            b.text("Title", s, top, {0.0f, -540.0f}, {1000.0f, 130.0f}, "VERDAX SKIES", 110.0f, kWhite);
        b.animate(title.object(), kInterfaceStagger);

        SceneObject& records = b.image("Records", s, centre, {0.0f, 200.0f}, {760.0f, 280.0f}, "panel.svg").object();
        b.animate(records, 2 * kInterfaceStagger);
        // The labels end in a space: the figure follows them.
        menu.highscoreText =
            &b.text("HighScore", records, {0.5f, 0.5f}, {0.0f, 60.0f}, {700.0f, 100.0f}, "BEST  ", 72.0f, kGold);
        menu.gamesPlayedText = &b.text("GamesPlayed", records, {0.5f, 0.5f}, {0.0f, -60.0f}, {700.0f, 90.0f},
                                       "GAMES PLAYED  ", 52.0f, kSky, false);

        engine::Button& play = b.wideButton("Play", s, centre, {0.0f, -200.0f}, "PLAY", "icon_play.svg");
        b.animate(play.object(), 3 * kInterfaceStagger, true);
        play.onClick.listeners.push_back([&menu] { menu.OnPlayButtonClick(); });
        shortcuts.playButton = &play;
        parts.mainMenuPlayButton = &play;

        engine::Button& shop = b.roundButton("Shop", s, centre, {-200.0f, -480.0f}, "icon_shop.svg");
        b.animate(shop.object(), 4 * kInterfaceStagger);
        engine::Button& rate = b.roundButton("Rate", s, centre, {200.0f, -480.0f}, "icon_star.svg");
        b.animate(rate.object(), 5 * kInterfaceStagger);
        parts.mainMenuShopButton = &shop;
        parts.mainMenuRateButton = &rate;

        engine::Text& hint =
            b.text("Hint", s, bottom, {0.0f, 200.0f}, {1000.0f, 80.0f}, "ENTER OR SPACE TO PLAY", 44.0f, kWhite, false);
        hint.object().add<FadeText>().effectTime = 0.9f;  // a slow blink that reads as an invitation, not an alarm
        manager.mainMenuGUI = &menu;
    }

    // ---- in-game screen ----------------------------------------------------------------------
    {
        SceneObject& s = b.screen("InGame", 10, false);
        auto& hud = s.add<InGameGUI>();
        s.add<GUICanvas>();
        // The run's banner takes the top 150 units of the screen; the figures and buttons sit under it.
        SceneObject& scoreBack = b.image("ScoreBack", s, top, {0.0f, -270.0f}, {380.0f, 170.0f}, "panel.svg").object();
        b.animate(scoreBack, 0.0f);
        hud.scoreText = &b.text("Score", scoreBack, {0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 150.0f}, "0", 110.0f, kWhite);

        SceneObject& coinBack =
            b.image("CoinsBack", s, {0.0f, 1.0f}, {200.0f, -260.0f}, {300.0f, 120.0f}, "panel.svg").object();
        b.animate(coinBack, kInterfaceStagger);
        b.image("CoinIcon", coinBack, {0.0f, 0.5f}, {64.0f, 0.0f}, {84.0f, 84.0f}, "icon_coin.svg");
        hud.specialPointsText =
            &b.text("Coins", coinBack, {0.5f, 0.5f}, {40.0f, 0.0f}, {190.0f, 100.0f}, "0", 68.0f, kGold);

        engine::Button& pause = b.roundButton("Pause", s, {1.0f, 1.0f}, {-120.0f, -260.0f}, "icon_pause.svg", 160.0f);
        b.animate(pause.object(), kInterfaceStagger);
        pause.onClick.listeners.push_back([&hud] { hud.OnPauseButtonClick(); });
        engine::Button& help = b.roundButton("Tutorial", s, {1.0f, 1.0f}, {-300.0f, -260.0f}, "icon_help.svg", 160.0f);
        b.animate(help.object(), 2 * kInterfaceStagger);
        help.onClick.listeners.push_back([&hud] { hud.OnTutorialButtonClick(); });
        shortcuts.pauseButton = &pause;
        manager.inGameGUI = &hud;
        parts.inGameScreen = s.ref();
    }

    // ---- pause ----------------------------------------------------------------------------------
    {
        SceneObject& s = b.screen("Pause", 30, false);
        auto& pause = s.add<PauseGUI>();
        s.add<GUICanvas>();
        b.shade(s);
        SceneObject& p = b.panel(s, {0.0f, 60.0f}, {800.0f, 900.0f}, "PAUSED");
        b.animate(p, 0.0f);
        b.text("Hint", p, {0.5f, 0.5f}, {0.0f, 200.0f}, {700.0f, 80.0f}, "The sky waits for you", 48.0f, kSky, false);
        engine::Button& resume = b.wideButton("Resume", p, {0.5f, 0.5f}, {0.0f, 0.0f}, "RESUME", "icon_play.svg");
        b.animate(resume.object(), kInterfaceStagger, true);
        resume.onClick.listeners.push_back([&pause] { pause.OnCloseButtonClick(); });
        engine::Button& home = b.wideButton("Home", p, {0.5f, 0.5f}, {0.0f, -250.0f}, "HOME", "icon_home.svg");
        b.animate(home.object(), 2 * kInterfaceStagger);
        home.onClick.listeners.push_back([&pause] { pause.onHomeButtonClick(); });
        shortcuts.resumeButton = &resume;
        manager.pauseGUI = &pause;
    }

    // ---- tutorial ------------------------------------------------------------------------------
    {
        SceneObject& s = b.screen("Tutorial", 40, false);
        auto& tutorial = s.add<TutorialGUI>();
        s.add<GUICanvas>();
        b.shade(s);
        SceneObject& p = b.panel(s, {0.0f, 40.0f}, {900.0f, 1300.0f}, "HOW TO FLY");
        b.animate(p, 0.0f);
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
            auto& t =
                b.text("Text", row, {0.0f, 0.5f}, {440.0f, 0.0f}, {620.0f, 150.0f}, line.text, 44.0f, kWhite, false);
            t.align = engine::Text::Align::left;
            b.animate(row, index++ * kInterfaceStagger);
            y -= 170.0f;
        }
        engine::Button& gotIt = b.wideButton("GotIt", p, {0.5f, 0.0f}, {0.0f, 330.0f}, "GOT IT");
        b.animate(gotIt.object(), 5 * kInterfaceStagger, true);
        gotIt.onClick.listeners.push_back([&tutorial] { tutorial.OnCloseButtonClick(); });
        engine::Button& close = b.roundButton("Close", p, {1.0f, 1.0f}, {-40.0f, -40.0f}, "icon_close.svg", 140.0f);
        b.animate(close.object(), kInterfaceStagger);
        close.onClick.listeners.push_back([&tutorial] { tutorial.OnCloseButtonClick(); });
        engine::Button& home = b.roundButton("Home", p, {0.5f, 0.0f}, {-130.0f, 120.0f}, "icon_home.svg", 150.0f);
        b.animate(home.object(), 6 * kInterfaceStagger);
        home.onClick.listeners.push_back([&tutorial] { tutorial.onHomeButtonClick(); });
        engine::Button& sound = b.roundButton("Sound", p, {0.5f, 0.0f}, {130.0f, 120.0f}, "icon_sound_on.svg", 150.0f);
        b.animate(sound.object(), 7 * kInterfaceStagger);
        sound.onClick.listeners.push_back([&tutorial] { tutorial.OnSoundButtonClick(); });
        tutorial.soundButton = &sound;
        tutorial.soundEnabledImage = "icon_sound_on.svg";
        tutorial.soundDisabledImage = "icon_sound_off.svg";
        shortcuts.tutorialClose = &gotIt;
        // A first flight opens with the tutorial, once: the store remembers that it has been shown.
        if (auto* play = parts.mainMenuPlayButton.get())
            play->onClick.listeners.push_back([&tutorial] {
                if (VerdaxGameManager::instance &&
                    VerdaxGameManager::instance->gameState == VerdaxGameManager::GameState::game)
                    tutorial.ShowIfNeverAppeared();
            });
        manager.tutorialGUI = &tutorial;
        parts.tutorialScreen = s.ref();
    }

    // ---- game over ------------------------------------------------------------------------------
    {
        SceneObject& s = b.screen("GameOver", 20, false);
        auto& over = s.add<GameOverGUI>();
        s.add<GUICanvas>();
        b.shade(s, 0.4f);  // the field of the lost run stays in view behind the figures
        engine::Text& title = b.text("Title", s, top, {0.0f, -260.0f}, {1000.0f, 160.0f}, "GAME OVER", 120.0f, kWhite);
        b.animate(title.object(), 0.0f);
        SceneObject& p = b.image("Scores", s, centre, {0.0f, 330.0f}, {800.0f, 560.0f}, "panel.svg").object();
        b.animate(p, kInterfaceStagger);
        b.text("ScoreLabel", p, {0.5f, 1.0f}, {0.0f, -70.0f}, {700.0f, 70.0f}, "SCORE", 48.0f, kSky);
        over.scoreText = &b.text("Score", p, {0.5f, 1.0f}, {0.0f, -175.0f}, {700.0f, 140.0f}, "0", 130.0f, kWhite);
        b.text("BestLabel", p, {0.25f, 0.0f}, {0.0f, 200.0f}, {360.0f, 60.0f}, "BEST", 44.0f, kSky);
        over.highScoreText =
            &b.text("HighScore", p, {0.25f, 0.0f}, {0.0f, 110.0f}, {360.0f, 100.0f}, "0", 76.0f, kGold);
        b.text("CoinsLabel", p, {0.75f, 0.0f}, {0.0f, 200.0f}, {360.0f, 60.0f}, "COINS", 44.0f, kSky);
        b.image("CoinIcon", p, {0.75f, 0.0f}, {-90.0f, 110.0f}, {72.0f, 72.0f}, "icon_coin.svg");
        over.diamondText = &b.text("Coins", p, {0.75f, 0.0f}, {30.0f, 110.0f}, {220.0f, 100.0f}, "0", 76.0f, kGold);

        engine::Button& play = b.wideButton("PlayAgain", s, centre, {0.0f, -130.0f}, "PLAY AGAIN", "icon_play.svg");
        b.animate(play.object(), 2 * kInterfaceStagger, true);
        play.onClick.listeners.push_back([&over] { over.OnPlayButtonClick(); });
        engine::Button& coins = b.wideButton("FreeCoins", s, centre, {0.0f, -360.0f}, "FREE COINS", "icon_video.svg");
        b.animate(coins.object(), 3 * kInterfaceStagger);
        over.GetCoinButton = &coins;

        const char* icons[] = {"icon_shop.svg", "icon_trophy.svg", "icon_share.svg", "icon_like.svg"};
        const char* names[] = {"Shop", "Leaderboard", "Share", "Like"};
        engine::Button* round[4] = {};
        for (int i = 0; i < 4; ++i) {
            round[i] = &b.roundButton(names[i], s, centre, {-345.0f + 230.0f * static_cast<float>(i), -610.0f},
                                      icons[i], 170.0f);
            b.animate(round[i]->object(), static_cast<float>(4 + i) * kInterfaceStagger);
        }
        // The like button tells what it is for, with a caption that breathes.
        engine::Text& likeCaption = b.text("LikeCaption", round[3]->object(), {0.5f, 0.0f}, {0.0f, -40.0f},
                                           {260.0f, 60.0f}, "NO ADS 1H", 34.0f, kGold);
        auto& like = round[3]->object().add<LikeUsButton>();
        like.descriptionText = &likeCaption;
        like.animationVelocity = 0.4f;  // a breath of about half a second each way
        parts.gameOverShopButton = round[0];
        parts.gameOverLeaderboardButton = round[1];
        parts.gameOverShareButton = round[2];
        parts.gameOverLikeButton = round[3];
        parts.gameOverCoinButton = &coins;
        shortcuts.playAgainButton = &play;
        manager.gameOverGUI = &over;
        parts.gameOverPlayButton = &play;
    }

    // ---- one more chance ---------------------------------------------------------------------------
    {
        SceneObject& s = b.screen("OneMoreChance", 25, false);
        auto& chance = s.add<OneMoreChanceGUI>();
        s.add<GUICanvas>();
        b.shade(s);
        SceneObject& p = b.panel(s, {0.0f, 60.0f}, {860.0f, 900.0f}, "ONE MORE CHANCE?");
        b.animate(p, 0.0f);
        b.text("Offer", p, {0.5f, 0.5f}, {0.0f, 190.0f}, {760.0f, 90.0f}, "Watch a video and fly on", 48.0f, kSky,
               false);
        engine::Button& watch = b.wideButton("Continue", p, {0.5f, 0.5f}, {0.0f, -20.0f}, "CONTINUE", "icon_video.svg");
        b.animate(watch.object(), kInterfaceStagger, true);
        engine::Button& decline = b.wideButton("NoThanks", p, {0.5f, 0.5f}, {0.0f, -270.0f}, "NO THANKS");
        b.animate(decline.object(), 2 * kInterfaceStagger);
        decline.onClick.listeners.push_back([&chance] { chance.OnGameOverButtonClick(); });
        parts.oneMoreChanceVideoButton = &watch;
        manager.oneMoreChanceGUI = &chance;
    }
}
