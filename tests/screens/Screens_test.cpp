/*
 * Drives the complete game scene through clicks, keys and calls, and checks which screen is
 * active, how fast time runs, what is stored and what is heard. The fixture stores the tutorial
 * flag, loads the scene and then hands over to a test, which acts and lets frames pass before it
 * looks, because texts, screens and fades follow in later frames. Several tests are tables of
 * scripts run by one loop. The game's singletons are fetched anew through small accessors, since
 * playing again or going home reloads the scene.
 */
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ScreensReport.h"
#include "game/rules/ScoreHandler.h"
#include "game/rules/Timer.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/sound/BackgroundMusic.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Screen.h"
#include "platform/services/AdsSdk.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scene/GameScene.h"
#include "scene/ServicesScene.h"
#include "screens/GUICanvas.h"
#include "screens/GUIManager.h"
#include "screens/GameOverGUI.h"
#include "screens/LikeUsButton.h"
#include "screens/OneMoreChanceGUI.h"
#include "screens/PauseGUI.h"
#include "screens/TutorialGUI.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/PrefsMemory.h"
#include "tests/support/SceneFixture.h"

using engine::Key;
using engine::PrefsStore;
using engine::Time;
using State = VerdaxGameManager::GameState;

namespace {
// Loads the game scene for each test. The helpers are public because the tables' lambdas receive a
// plain ScreensTest&, and a test class derived from it could not reach protected members through
// such a reference.
class ScreensTest : public test::SceneFixture {
public:
    using SceneFixture::frames;
    using SceneFixture::seconds;
    void SetUp() override {
        SceneFixture::SetUp();
        // Ads that never finish loading: a lost run goes straight to the game-over screen on any machine,
        // never to the offer of one more chance (which has tests of its own).
        engine::AdsSdk::setTimings(3600.0, 0.05);
        // Stored before the scene is built, so the first run of a test opens on the in-game screen
        // and not on the tutorial.
        if (tutorialSeen) PrefsStore::setInt("TUTORIALSHOWN", 1);
        scene = std::make_unique<engine::Scene>(*context, buildGameScene);
        scene->load();
        frames(1);
    }
    void TearDown() override { SceneFixture::TearDown(); }
    VerdaxGameManager& gm() { return *VerdaxGameManager::instance; }
    ScoreHandler& score() { return *ScoreHandler::instance; }
    GUIManager& gui() { return *GUIManager::instance; }
    /// The active object of that name (screens share names such as "Home": only one is shown at a time).
    engine::Button* button(const std::string& name) {
        auto o = scene->find(name);
        return o ? o->get<engine::Button>() : nullptr;
    }
    // A name without an active button is passed over silently, so a script may press a button
    // again after its screen has gone. A test must therefore check the outcome, not trust the
    // click.
    void click(const std::string& name) {
        if (engine::Button* b = button(name)) b->click();
    }
    // Needs the object itself and its parents to be active, so a screen inside a hidden parent
    // does not count as shown.
    bool shown(const std::string& screen) {
        auto o = scene->find(screen);
        return o && o->activeInHierarchy();
    }
    // The marker stands for both a missing object and one without a Text, so a failed comparison
    // shows that nothing was found instead of an empty label.
    std::string text(const std::string& name) {
        auto o = scene->find(name);
        return o && o->get<engine::Text>() ? o->get<engine::Text>()->text : "<none>";
    }
    /// One frame with a key pressed in it.
    void key(Key k) {
        // The key goes down before the frame and up after it, so exactly one frame runs with it
        // held.
        engine::Input::beginFrame();
        engine::Input::keyDown(k);
        frames(1);
        engine::Input::keyUp(k);
        engine::Input::beginFrame();
    }
    // The extra frame lets the run open its screen before the caller looks.
    void play() {
        click("Play");
        frames(1);
    }
    /// A run that ends: the plane's explosion calls the game over with its one-second delay.
    void crash() {
        // Runs 0.1 s past the delay, so the caller finds the game-over screen already open.
        gm().GameOver(1.0f);
        seconds(1.1f);
    }
    bool tutorialSeen = true;
    // As members, the preferences and the audio recording exist before SetUp builds the scene and
    // last until after TearDown.
    test::PrefsMemory prefs;
    test::AudioRecording audio;
};

// The same fixture for a player who has never seen the tutorial.
class FirstLaunchTest : public ScreensTest {
protected:
    // Set in the constructor because SetUp reads the flag before the body of a test begins.
    FirstLaunchTest() { tutorialSeen = false; }
};
}  // namespace

TEST_F(ScreensTest, EachScreenShowsItsFiguresFromTheRecords) {
    EXPECT_EQ(gui().activeScreen(), "mainMenu");
    // Written straight into the fields, without going through a run; the labels take the new
    // figures in the next frame.
    score().highScore = 120;
    score().numberOfGames = 7;
    frames(1);
    EXPECT_EQ(text("HighScore"), "BEST  120") << "the scene's label, then the figure";
    EXPECT_EQ(text("GamesPlayed"), "GAMES PLAYED  7");

    play();
    // A run is counted when it starts, not when it ends: 7 becomes 8 here.
    EXPECT_EQ(score().numberOfGames, 8);
    EXPECT_EQ(gui().activeScreen(), "inGame");
    score().score = 30;
    score().specialPoints = 4;
    frames(1);
    EXPECT_EQ(text("Score"), "30");
    EXPECT_EQ(text("Coins"), "4");

    gm().GameOver(1.0f);
    // Half of the one-second delay. The 0.6 s further down bring the total to 1.1 s, just past it.
    seconds(0.5f);
    EXPECT_EQ(gui().activeScreen(), "inGame") << "the game-over screen waits out the delay";
    EXPECT_EQ(audio.device->plays("gameover.wav"), 0);
    score().score = 35;  // scored during the delay
    seconds(0.6f);
    EXPECT_EQ(gui().activeScreen(), "gameOver");
    // Score and Coins are names on both screens, so the in-game one must be gone for the texts
    // below to come from the game-over screen.
    EXPECT_FALSE(shown("InGame"));
    EXPECT_EQ(audio.device->plays("gameover.wav"), 1);
    EXPECT_EQ(text("Score"), "35");
    EXPECT_EQ(text("HighScore"), "120");
    EXPECT_EQ(text("Coins"), "4");
}

// One audio source serves both runs: its volume is faded up and down, and the track is not started
// a second time.
TEST_F(ScreensTest, MusicFadesInWithTheRunAndOutAtItsEnd) {
    BackgroundMusic& music = *BackgroundMusic::instance;
    EXPECT_FALSE(music.bgMusicAudiosource->isPlaying()) << "the menu is quiet until the first run";
    play();
    seconds(0.6f);
    EXPECT_TRUE(music.bgMusicAudiosource->isPlaying());
    // An exact comparison: after 0.6 s the fade must have landed on the target volume, not merely
    // come near it.
    EXPECT_EQ(music.bgMusicAudiosource->getVolume(), music.currentVolume);
    crash();
    EXPECT_EQ(music.bgMusicAudiosource->getVolume(), 0.0f);
    click("PlayAgain");
    frames(2);
    // Compares addresses, so a new music object with the same settings would fail.
    EXPECT_EQ(BackgroundMusic::instance.get(), &music) << "the track lives on through the reload";
    play();
    seconds(0.6f);
    EXPECT_EQ(music.bgMusicAudiosource->getVolume(), music.currentVolume);
    // Still one start after two runs, which shows that the end of a run silences the track without
    // restarting it later.
    EXPECT_EQ(audio.device->plays("music.wav"), 1);
}

TEST_F(ScreensTest, PauseFreezesTheRunWhileItsButtonsAndElementsWork) {
    play();
    seconds(0.5f);
    // Kept for an exact comparison: a whole second of frames under the pause must not add anything
    // to the run's timer.
    const float runTime = Timer::instance->timer;
    click("Pause");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(gui().activeScreen(), "pause");
    seconds(1.0f);
    EXPECT_EQ(Timer::instance->timer, runTime);
    // Read while the time scale is 0. Had the entry animation followed game time, the button would
    // have stayed at its starting size.
    const float resumeSize = button("Resume")->transform().localScale.x;  // popped in, now gently pulsing
    EXPECT_GE(resumeSize, 1.0f) << "the pause screen's elements come in frozen";
    EXPECT_LE(resumeSize, 1.05f);
    click("Resume");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(gui().activeScreen(), "inGame");
    // Shows that the run really moves on after the resume, not only that the time scale was put
    // back.
    seconds(0.2f);
    EXPECT_GT(Timer::instance->timer, runTime);
}

// The steps form one continuous session: each starts on the screen the step before it left, so
// their order cannot be changed freely.
TEST_F(ScreensTest, DesktopKeysGoThroughTheButtons) {
    struct Step {
        const char* what;
        std::function<void(ScreensTest&)> act;
        const char* screen;
        float timeScale;
    };
    const std::vector<Step> steps = {
        {"Enter plays from the menu", [](ScreensTest& t) { t.key(Key::enter); }, "inGame", 1.0f},
        {"Esc pauses", [](ScreensTest& t) { t.key(Key::escape); }, "pause", 0.0f},
        {"P resumes", [](ScreensTest& t) { t.key(Key::p); }, "inGame", 1.0f},
        {"losing the focus pauses",
         [](ScreensTest& t) {
             engine::Application::notifyFocusLost();
             t.frames(1);
         },
         "pause", 0.0f},
        {"losing it again keeps the pause",
         [](ScreensTest& t) {
             // Losing the focus may open the pause but must not toggle it, unlike P, which closed
             // it two steps earlier.
             engine::Application::notifyFocusLost();
             t.frames(1);
         },
         "pause", 0.0f},
        {"Space resumes", [](ScreensTest& t) { t.key(Key::space); }, "inGame", 1.0f},
        {"the tutorial button", [](ScreensTest& t) { t.click("Tutorial"); }, "tutorial", 0.0f},
        {"Esc closes the tutorial", [](ScreensTest& t) { t.key(Key::escape); }, "inGame", 1.0f},
    };
    for (const Step& s : steps) {
        s.act(*this);
        EXPECT_EQ(gui().activeScreen(), s.screen) << s.what;
        EXPECT_EQ(Time::timeScale(), s.timeScale) << s.what;
    }
    // All the pausing and resuming above belongs to a single run.
    EXPECT_EQ(score().numberOfGames, 1);
    key(Key::m);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PrefsStore::getInt("MASTERVOLUME", -1), 0);
    key(Key::m);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(PrefsStore::getInt("MASTERVOLUME", -1), 100);
    crash();
    key(Key::enter);  // play again: the reloaded scene flies at once
    frames(1);
    EXPECT_EQ(gui().activeScreen(), "inGame");
    // One load from SetUp and one from playing again.
    EXPECT_EQ(scene->loadCount(), 2);
    EXPECT_EQ(score().numberOfGames, 2);
}

// Two freezing screens: time runs again only when the last one closes.
TEST_F(ScreensTest, TimeRunsAgainOnlyWhenTheLastFreezingScreenCloses) {
    using Op = std::function<void(GUIManager&)>;
    const Op pause = [](GUIManager& g) { g.ShowPauseGUI(); };
    const Op tutorial = [](GUIManager& g) { g.ShowTutorialGUI(); };
    // Closes through the screen's own handler, as its button would, so the check covers the way
    // the screen reports its closing.
    const Op closePause = [](GUIManager& g) { g.pauseGUI->OnCloseButtonClick(); };
    const Op closeTutorial = [](GUIManager& g) { g.tutorialGUI->OnCloseButtonClick(); };
    // Each operation is paired by index with the time scale expected after it, so both lists need
    // the same length.
    struct Row {
        const char* what;
        std::vector<Op> ops;
        std::vector<float> scales;
    };
    // In the first row the scale stays 0 when the tutorial closes, because the pause is still
    // open, and returns to 1 with the last close. In the last row two presses count as one open
    // screen: were they counted separately, the single close would leave the game frozen.
    const std::vector<Row> rows = {
        {"pause, then tutorial", {pause, tutorial, closeTutorial, closePause}, {0, 0, 0, 1}},
        {"tutorial, then pause", {tutorial, pause, closePause, closeTutorial}, {0, 0, 0, 1}},
        {"tutorial, pause, closed in order", {tutorial, pause, closeTutorial, closePause}, {0, 0, 0, 1}},
        {"pause pressed twice", {pause, pause, closePause}, {0, 0, 1}},
    };
    // Played once for the whole table. Each row closes what it opened, so the next one starts from
    // a running game.
    play();
    for (const Row& r : rows) {
        for (std::size_t i = 0; i < r.ops.size(); ++i) {
            r.ops[i](gui());
            frames(1);
            EXPECT_EQ(Time::timeScale(), r.scales[i]) << r.what << ", step " << i;
        }
        EXPECT_FALSE(gui().freezingScreenOpen()) << r.what;
    }
}

TEST_F(FirstLaunchTest, TheTutorialOpensOnTheFirstRunOnlyAndIsStored) {
    EXPECT_FALSE(PrefsStore::hasKey("TUTORIALSHOWN"));
    play();
    EXPECT_EQ(gui().activeScreen(), "tutorial");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Stored as soon as the tutorial opens, before the player has closed it.
    EXPECT_EQ(PrefsStore::getInt("TUTORIALSHOWN"), 1);
    EXPECT_TRUE(gui().tutorialGUI->tutorialShown());
    key(Key::m);  // muted from the keyboard: the switch shows it
    // The switch's picture is the first child of the button, so the name of the picture tells
    // which state is drawn.
    auto* icon = button("Sound")->transform().child(0)->object().get<engine::Image>();
    EXPECT_EQ(icon->picture, "icon_sound_off.svg");
    click("GotIt");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    crash();
    click("PlayAgain");
    frames(2);
    play();
    EXPECT_EQ(gui().activeScreen(), "inGame") << "never again by itself";
    click("Tutorial");
    // Looked up again because the reload has built the screens anew and the earlier pointer
    // belongs to the old ones.
    icon = button("Sound")->transform().child(0)->object().get<engine::Image>();
    EXPECT_EQ(icon->picture, "icon_sound_off.svg") << "drawn from the volume after the reload";
    // The same picture object must change at the press, and the sound must come back with it.
    click("Sound");
    EXPECT_EQ(icon->picture, "icon_sound_on.svg");
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

// Impatient and clumsy input never starts two runs, loses a record or leaves a screen half shown.
TEST_F(ScreensTest, BadInputNeverStartsTwoRunsOrLeavesAScreenHalfShown) {
    // A row is a script with the state it must lead to. Both counts start afresh for each row, and
    // loads includes the row's own first load.
    struct Row {
        const char* what;
        std::function<void(ScreensTest&)> script;
        int games;           // games counted afterwards
        int loads;           // scene loads afterwards
        const char* screen;  // the screen the player looks at
    };
    const std::vector<Row> rows = {
        {"double click on play",
         [](ScreensTest& t) {
             // No frame runs between the two clicks, so the second one comes before the game has
             // had a chance to change screens.
             t.click("Play");
             t.click("Play");
             t.frames(1);
         },
         1, 1, "inGame"},
        {"Enter and a click on play in one frame",
         [](ScreensTest& t) {
             // The click is not followed by a frame of its own, so the key arrives in the very
             // frame that handles it.
             t.click("Play");
             engine::Input::beginFrame();
             engine::Input::keyDown(Key::enter);
             t.frames(1);
             engine::Input::keyUp(Key::enter);
             engine::Input::beginFrame();
         },
         1, 1, "inGame"},
        {"play pressed while the menu still pops in",
         [](ScreensTest& t) {
             t.click("Play");
             t.frames(30);
         },
         1, 1, "inGame"},
        // The pause may open in the game-over delay; the delay runs on game time, so it waits for the pause.
        {"pause pressed, Esc and focus lost during the game-over delay",
         [](ScreensTest& t) {
             t.play();
             // The game over is called directly, not through crash(), because the script has to
             // act while the delay is still running.
             t.gm().GameOver(1.0f);
             t.frames(5);
             EXPECT_TRUE(t.button("Pause")->interactable) << "the screen tells the truth";
             EXPECT_TRUE(t.button("Tutorial")->interactable);
             t.click("Pause");
             t.key(Key::escape);
             engine::Application::notifyFocusLost();
             // The pause is open throughout these 1.1 s, so game time stands still and the
             // one-second delay does not run out.
             t.seconds(1.1f);
         },
         1, 1, "pause"},
        {"the pause opened in the game-over delay and closed again",
         [](ScreensTest& t) {
             t.play();
             t.gm().GameOver(1.0f);
             t.frames(5);
             t.click("Pause");
             // Two frozen seconds are twice the delay, yet they do not use it up. The 1.1 s after
             // Resume do.
             t.seconds(2.0f);
             t.click("Resume");
             t.seconds(1.1f);
         },
         1, 1, "gameOver"},
        {"play again pressed twice and Enter in one frame",
         [](ScreensTest& t) {
             t.play();
             t.crash();
             // Three requests before the reload must give one new run: 2 games and 2 loads, not 3
             // or 4.
             t.click("PlayAgain");
             t.click("PlayAgain");
             t.key(Key::enter);
             t.frames(1);
         },
         2, 2, "inGame"},
        {"another button after play again",
         [](ScreensTest& t) {
             t.play();
             t.crash();
             t.click("PlayAgain");
             // Checked before any frame has passed: pressing one button locks the others at once,
             // so nothing else can be started before the reload.
             EXPECT_FALSE(t.button("FreeCoins")->interactable);
             t.frames(1);
         },
         2, 2, "inGame"},
        {"home pressed twice on the pause",
         [](ScreensTest& t) {
             t.play();
             t.click("Pause");
             t.click("Home");
             // The second press must not ask for another reload: one load at the start and one for
             // going home make 2.
             t.click("Home");
             t.frames(2);
         },
         1, 2, "mainMenu"},
        {"the tutorial's home over an open pause",
         [](ScreensTest& t) {
             t.play();
             t.click("Pause");
             // Two freezing screens are open when the player goes home, and the time scale must
             // still be 1 on the menu.
             t.gui().ShowTutorialGUI();
             t.gui().tutorialGUI->onHomeButtonClick();
             t.frames(2);
         },
         1, 2, "mainMenu"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Fresh preferences for every row, so the number of games starts from zero and no earlier
        // row shows in the counts.
        PrefsStore::openInMemory();
        PrefsStore::setInt("TUTORIALSHOWN", 1);
        PrefsStore::setInt("HIGHSCORE", 500);
        // A row may end on the pause with time at 0, and the next scene must not start frozen.
        Time::setTimeScale(1.0f);
        scene = std::make_unique<engine::Scene>(*context, buildGameScene);
        scene->load();
        frames(1);
        r.script(*this);
        frames(40);  // let every entry animation finish
        EXPECT_EQ(score().numberOfGames, r.games);
        // The stored count is compared as well as the live one, so a run counted only in memory
        // would fail.
        EXPECT_EQ(PrefsStore::getInt("NUMBEROFGAMES"), r.games);
        EXPECT_EQ(scene->loadCount(), r.loads);
        EXPECT_EQ(gui().activeScreen(), r.screen);
        EXPECT_EQ(PrefsStore::getInt("HIGHSCORE"), 500) << "the record is kept";
        // Only a row that ends on the pause may leave time stopped.
        EXPECT_EQ(Time::timeScale(), std::string(r.screen) == "pause" ? 0.0f : 1.0f) << "nothing stays frozen";
        for (GUICanvas* c : scene->findObjectsOfType<GUICanvas>()) {
            EXPECT_FALSE(c->removing()) << c->object().name;
            for (const auto& e : c->guiElements) {
                if (!e->object().activeInHierarchy()) continue;  // a button the edition hides is never half shown
                // Uneven axes would mean that an animation was cut off on its way.
                EXPECT_EQ(e->transform().localScale.x, e->transform().localScale.y) << e->object().name;
                // A lower bound and not an exact 1, since an element such as Resume goes on
                // pulsing after it has popped in.
                EXPECT_GE(e->transform().localScale.x, 0.95f)
                    << c->object().name << "/" << e->object().name << " half shown";
            }
            // Presses lock buttons, as the play-again row shows, so a screen that stays must not
            // keep any of its own locked.
            for (engine::Button* b : c->object().getAllInChildren<engine::Button>())
                EXPECT_TRUE(b->interactable) << c->object().name << "/" << b->object().name << " left locked";
        }
    }
}

TEST_F(ScreensTest, TheReportTellsTheScreenItsButtonsAndTheMusic) {
    frames(40);  // the menu has popped in
    // The report is a snapshot: it has to be taken again after the run starts.
    nlohmann::json r = screensReport(*scene);
    EXPECT_EQ(r["activeScreen"], "mainMenu");
    std::vector<std::string> labels;
    for (const auto& b : r["buttons"]) {
        labels.push_back(b["label"]);
        EXPECT_EQ(b["screen"], "MainMenu");
        EXPECT_GT(b["rect"]["width"].get<float>(), 0.0f);
    }
    // The whole list is compared, so the order of the buttons counts as well as their names.
    EXPECT_EQ(labels, (std::vector<std::string>{"PLAY", "Shop", "Rate", "Settings", "Quit"}));
    EXPECT_EQ(r["music"]["playing"], false);
    play();
    seconds(0.6f);
    r = screensReport(*scene);
    EXPECT_EQ(r["activeScreen"], "inGame");
    EXPECT_EQ(r["music"]["playing"], true);
    EXPECT_NEAR(r["music"]["volume"].get<float>(), BackgroundMusic::instance->currentVolume, 1e-6f);
}

TEST_F(ScreensTest, TheCoinRewardGrantsOneToNineAfterItsEventAndNothingWhenSkipped) {
    play();
    crash();
    GameOverGUI& over = *gui().gameOverGUI;
    // The coin total is never negative here, so -1 would show that the event had not fired.
    int before = -1, skipped = 0;
    over.onGetCoinVideoEntirelyWatched.listeners.push_back([&] { before = score().specialPoints; });
    over.onGetCoinVideoSkipped.listeners.push_back([&] { ++skipped; });
    bool sawOne = false, sawNine = false;
    // The reward is random, so both ends of the range are looked for over many draws. If the nine
    // values are equally likely, missing one of them in 300 draws has a chance of (8/9)^300, far
    // below one in a billion.
    for (int i = 0; i < 300; ++i) {
        const int coins = score().specialPoints;
        over.coinReward(true);
        const int granted = score().specialPoints - coins;
        ASSERT_GE(granted, 1);
        ASSERT_LE(granted, 9) << "the upper bound is exclusive";
        // The listener runs before the coins are added. With 12 coins and a reward of 5 it sees
        // 12, and the total is 17 afterwards.
        ASSERT_EQ(before, coins) << "the event sees the total without the reward";
        sawOne |= granted == 1;
        sawNine |= granted == 9;
    }
    EXPECT_TRUE(sawOne && sawNine);
    const int coins = score().specialPoints;
    over.coinReward(false);
    EXPECT_EQ(score().specialPoints, coins);
    // Exactly one, so none of the 300 granted rewards fired the skipped event either.
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), coins) << "stored as it changes";
}

TEST_F(ScreensTest, DecliningOneMoreChanceEndsTheRunOnTheGameOverScreen) {
    play();
    gui().ShowOneMoreChanceGUI();
    frames(1);
    click("NoThanks");
    // Declining uses up the chance just as taking it would.
    EXPECT_TRUE(gm().oneMoreChanceUsed);
    EXPECT_EQ(gm().gameState, State::gameover);
    EXPECT_FALSE(shown("OneMoreChance"));
    frames(2);  // a game over without delay still waits one frame
    EXPECT_EQ(gui().activeScreen(), "gameOver");
}

// A video that never answers must not leave the player on no screen at all.
TEST_F(ScreensTest, AnUnansweredOneMoreChanceVideoEndsTheRunOnTheGameOverScreen) {
    play();
    gm().GameOver(1.0f);  // as the plane's explosion does
    frames(1);
    gui().ShowOneMoreChanceGUI();
    OneMoreChanceGUI& chance = *gui().oneMoreChanceGUI;
    // Shortened so that the wait fits into the test: 1.9 s stay inside it, and 0.2 s more make 2.1
    // s and pass it.
    chance.rewardAnswerTimeout = 2.0f;
    int successes = 0;
    chance.onRewardVideoSuccess.listeners.push_back([&] { ++successes; });
    chance.awaitRewardAnswer();  // as the video button does, before the screen hides
    // The wait has to outlive its own screen, which is hidden while the video plays.
    chance.Deactivate();
    Time::setTimeScale(0.0f);  // the video overlay may freeze the game: the wait runs on unscaled time
    seconds(1.9f);
    EXPECT_NE(gui().activeScreen(), "gameOver") << "the video is still awaited";
    Time::setTimeScale(1.0f);
    seconds(0.2f);
    EXPECT_EQ(gui().activeScreen(), "gameOver");
    EXPECT_TRUE(engine::Log::contains("warning: the one-more-chance video never answered; the run ends"));
    // A late success must not fire its event, because the run has already ended on the game-over
    // screen.
    chance.oneMoreChanceReward(true);
    EXPECT_EQ(successes, 0) << "an answer after the fallback changes nothing";
}

// The like button is there only where ads are shown unasked: with every format, as on a phone.
TEST_F(ScreensTest, TheLikeCaptionBreathesOnAllThreeAxes) {
    chooseAdFormats(AdFormats::everywhere);
    // The scene from SetUp was built before the formats were chosen, so a new one replaces it.
    scene = std::make_unique<engine::Scene>(*context, buildGameScene);
    scene->load();
    frames(1);
    play();
    crash();
    LikeUsButton* like = scene->findObjectOfType<LikeUsButton>();
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(like->initialScale, engine::Vec3{1.0f});
    engine::Vec3 low{1.0f};
    // The minimum is taken for each axis separately, so low keeps the smallest scale each one
    // reached, whichever frame that was.
    for (int i = 0; i < 40; ++i) {
        frames(1);
        low = glm::min(low, like->descriptionText->transform().localScale);
    }
    EXPECT_NEAR(low.x, 0.9f, 1e-5f);
    // A caption that shrank only in the plane of the screen would leave z at 1.
    EXPECT_NEAR(low.z, 0.9f, 1e-5f);
}

// The game-over screen: a run that beat the best is marked, one that did not is not; the row of round
// buttons stays centred on the screen whichever of them are shown, and every shown one has its caption.
TEST_F(ScreensTest, GameOverMarksANewBestAndKeepsItsRoundButtonsCentredWithTheirCaptions) {
    score().highScore = 50;
    // The field serves the running scene, while the stored value outlives the reload that playing
    // again brings.
    PrefsStore::setInt("HIGHSCORE", 50);
    play();
    score().increaseScore(40);
    crash();
    ASSERT_EQ(gui().activeScreen(), "gameOver");
    EXPECT_FALSE(shown("NewBest")) << "40 does not beat 50";

    click("PlayAgain");
    frames(2);  // the reload, and a run flown at once
    // 60 beats the best of 50, which the first run's 40 left as it was.
    score().increaseScore(60);
    crash();
    ASSERT_EQ(gui().activeScreen(), "gameOver");
    EXPECT_TRUE(shown("NewBest"));

    // The row's buttons, in order: shop, leaderboard, share, like.
    engine::Transform& row = scene->find("RoundButtons")->transform();
    ASSERT_EQ(row.childCount(), 4u);
    // Works on screen rectangles, so the result can be compared directly with half the screen's
    // width.
    const auto centreX = [&](std::size_t i) {
        return row.child(i)->object().get<engine::RectTransform>()->screenRect().center().x;
    };
    const float middle = static_cast<float>(engine::Screen::width()) * 0.5f;
    ASSERT_FALSE(row.child(3)->object().activeSelf()) << "the desktop offers no hour without ads";
    // The midpoint of the outer two is the centre of the row. Together with the even gaps below,
    // it rules out a row that is merely centred on its middle button.
    EXPECT_NEAR((centreX(0) + centreX(2)) * 0.5f, middle, 0.5f) << "three buttons";
    EXPECT_NEAR(centreX(1), middle, 0.5f);
    EXPECT_NEAR(centreX(1) - centreX(0), centreX(2) - centreX(1), 0.5f) << "evenly apart";
    // Hiding the third button must move the other two: their midpoint now has to lie on the
    // middle, where the second button stood alone before.
    row.child(2)->object().setActive(false);
    // The row is laid out again in the next frame, not at the moment the button is hidden.
    frames(1);
    EXPECT_NEAR((centreX(0) + centreX(1)) * 0.5f, middle, 0.5f) << "two buttons";
    row.child(2)->object().setActive(true);
    for (std::size_t i = 0; i < 3; ++i) {
        // The caption is the second child of each button, so the order in which a button's
        // children are built matters here.
        const engine::Transform* caption = row.child(i)->child(1);
        ASSERT_NE(caption, nullptr) << i;
        EXPECT_FALSE(caption->object().get<engine::Text>()->text.empty()) << i;
    }
}
