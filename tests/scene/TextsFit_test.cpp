/*
 * Puts extreme values into the game's texts and checks the lines that the canvas painter really
 * drew, not what the layout intended. A table of cases is walked in order on one scene: each case
 * brings up its screen and returns the text to look at, the pop-in is run off, one frame is
 * rasterized, and the painter's record is read. Cases build on the state left by earlier ones,
 * such as an open screen or a score already set, so their order matters. The record covers a whole
 * frame, so each case also checks the other lines drawn with it.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/rules/ScoreHandler.h"
#include "game/settings/GameSettings.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sdl/HeadlessBackend.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/GamesServices.h"
#include "platform/services/ServiceOverlays.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/CanvasPainter.h"
#include "scene/GameScene.h"
#include "screens/GUIManager.h"
#include "screens/GameOverGUI.h"
#include "screens/InGameGUI.h"
#include "screens/MainMenuGUI.h"
#include "screens/SettingsGUI.h"
#include "screens/ShopGUI.h"
#include "screens/Toast.h"
#include "tests/support/SceneFixture.h"

using engine::CanvasPainter;
using engine::Text;

namespace {

// One character but several bytes in UTF-8, so the checks below measure it with size() and never
// count it as one.
const std::string kEllipsis = "\u2026";
// The largest signed 32-bit value, ten digits long.
constexpr std::int32_t kLargest = 2147483647;
const std::string kLongName(20, 'W');  // the widest twenty letters a name can have

/// The game's whole scene drawn at 540x960 into a headless surface every frame, so that the painter's
/// record of the lines it drew can be read.
class TextsFitTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Preferences and services are set up before the scene is built and loaded, so that
        // objects reading them at start-up find the in-memory store.
        engine::PrefsStore::openInMemory();
        engine::GamesServices::open("");
        engine::UrlOpener::setHeadless(true);
        backend = std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Settings{540, 960});
        scene = std::make_unique<engine::Scene>(*context, buildGameScene);
        backend->attach(*scene);
        scene->load();
        frames(1);
    }
    // The order matters: detach needs the scene alive, so the scene goes after it, then the
    // backend, and the base class last.
    void TearDown() override {
        engine::AdsSdk::shutdown();
        backend->detach(*scene);
        scene.reset();
        backend.reset();
        SceneFixture::TearDown();
    }
    /// Runs frames until the screens' pop-in is over, and draws the last one (drawing is what takes time).
    void drawSettled() {
        // 11 frames of 0.05 s make 0.55 s of scene time for the pop-in. Rasterizing is on for the
        // one frame after that, so drawn() then describes the settled screen.
        frames(11, 0.05f);
        backend->stage().renderer().setRasterize(true);
        frames(1);
        backend->stage().renderer().setRasterize(false);
    }
    const std::vector<CanvasPainter::DrawnText>& drawn() {
        // The cast to a reference throws std::bad_cast if the overlay is not a CanvasPainter, so a
        // wrong setup cannot pass unnoticed.
        return dynamic_cast<CanvasPainter&>(*backend->stage().renderer().overlay()).drawnTexts();
    }
    // A wrapped text yields several entries, kept in the order they were drawn; an empty result
    // means the text was not drawn in that frame.
    std::vector<CanvasPainter::DrawnText> linesOf(const Text* text) {
        std::vector<CanvasPainter::DrawnText> out;
        for (const auto& d : drawn())
            if (d.source == text) out.push_back(d);
        return out;
    }
    /// The scene's one component of a kind.
    template <class T>
    T& the() {
        // Needs at least one T in the scene, since front() of an empty list is undefined; with
        // several, the first is taken.
        return *static_cast<T*>(scene->all<T>().front());
    }
    /// A text of an overlay, found by its object's name.
    Text* named(const std::string& name) {
        // Destroyed and inactive texts are skipped, so a closed overlay whose objects are still
        // listed cannot be mistaken for the one on show.
        for (engine::Component* c : scene->all<Text>())
            if (!c->isDestroyed() && c->object().name == name && c->object().activeInHierarchy())
                return static_cast<Text*>(c);
        return nullptr;
    }
    std::unique_ptr<engine::HeadlessBackend> backend;
};

// Every case puts the longest value a player can meet on its screen; then every line drawn on the screen
// lies inside its element's rectangle, and the case's own text shows as it should: whole (at its size or
// smaller), or shortened around an ellipsis at its end or in its middle, keeping both ends.
TEST_F(TextsFitTest, TheLongestNamesFiguresAddressesAndPathsStayInsideTheirBoxes) {
    enum Shown { whole, smaller, endCut, middleCut, startCut };
    struct Case {
        const char* what;
        // Prepares the screen and returns the text to judge. It runs inside the loop, not while
        // the table is built, which lets one case rely on the case before it.
        std::function<Text*()> show;
        Shown shown;
        std::string head = {}, tail = {};  ///< what a shortened text keeps at its start and at its end
    };
    ScoreHandler& score = *ScoreHandler::instance;
    GUIManager& screens = *GUIManager::instance;
    const std::string longPath = "/home/somebody/.local/share/verdax-skies/screenshots/2026-12-25/stackScreenshot.png";
    const std::string longAddress = "https://verdax-skies.example.org/a/page/that/goes/on/and/on/index.html";
    const Case cases[] = {
        {"the player's name in the settings field",
         [&]() -> Text* {
             GameSettings::instance->SetPlayerName(kLongName);
             the<SettingsGUI>().Open();
             return the<SettingsGUI>().nameText.get();
         },
         endCut, "WWW", ""},
        {"the same name while it is typed, whose end and caret stay in view",
         [&]() -> Text* {
             // Relies on the settings screen that the previous case opened and on the long name it
             // set. The trailing "_" in the expected tail is the caret.
             the<SettingsGUI>().OnNameClick();
             return the<SettingsGUI>().nameText.get();
         },
         startCut, kEllipsis, "WW_"},
        {"the largest score on the run's screen",
         [&]() -> Text* {
             // Leaves the settings screen before the run's screen comes up, so its texts are not
             // part of what is drawn next.
             the<SettingsGUI>().OnBackButtonClick();
             screens.ShowInGameGUI();
             score.score = kLargest;
             return InGameGUI::instance->scoreText.get();
         },
         smaller},
        {"five-digit coins on the run's screen",
         [&]() -> Text* {
             score.specialPoints = 99999;
             return InGameGUI::instance->specialPointsText.get();
         },
         whole},
        {"the largest score on the game-over screen",
         [&]() -> Text* {
             screens.ShowGameOverGUI();
             return the<GameOverGUI>().scoreText.get();
         },
         smaller},
        {"the largest best beside five-digit coins",
         [&]() -> Text* {
             // Set while the game-over screen is already open, so the label has to follow the
             // value during the settling frames.
             score.highScore = kLargest;
             return the<GameOverGUI>().highScoreText.get();
         },
         smaller},
        {"five-digit coins beside the largest best", [&]() -> Text* { return the<GameOverGUI>().diamondText.get(); },
         whole},
        {"a long name on the leaderboard",
         [&]() -> Text* {
             // The name and the score have to be in place before the board is shown, because the
             // row looked up by name below is made from them.
             engine::PrefsStore::setString(GameSettings::playerNamePrefsName, kLongName);
             engine::GamesServices::reportScore(kLargest, "board", {});
             engine::LeaderboardScreen::show("board");
             return named("LeaderboardRow0Col1");
         },
         endCut, "WWW", ""},
        {"the largest score on the leaderboard, in its own column",
         [&]() -> Text* { return named("LeaderboardRow0Col2"); }, whole},
        {"a long path on the share sheet",
         [&]() -> Text* {
             // Closes the leaderboard first, so that the share sheet is not stacked on top of it.
             engine::ServiceOverlays::closeTop();
             engine::ShareSheet::show(longPath, "I just flew in Verdax Skies!");
             return named("SharePath");
         },
         middleCut, "/home/", "Screenshot.png"},
        {"an address that would not open, in a toast beside its button",
         [&]() -> Text* {
             engine::ServiceOverlays::closeTop();
             // The button label matters even though its action is empty: the button takes width
             // away from the message, which makes the case harder.
             Toast::show("Could not open " + longAddress, "COPY", [] {});
             return Toast::instance->label.get();
         },
         middleCut, "https://", "x.html"},
        {"the largest best on the menu",
         [&]() -> Text* {
             Toast::instance->Hide();
             screens.ShowMainMenuGUI();
             return MainMenuGUI::instance->highscoreText.get();
         },
         whole},
        {"five-digit coins in the shop",
         [&]() -> Text* {
             screens.ShowShopGUI();
             return the<ShopGUI>().specialPointsText.get();
         },
         whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Text* text = c.show();
        // Fatal for the whole test, later cases included, since they depend on the state this one
        // would have left.
        ASSERT_NE(text, nullptr);
        drawSettled();
        for (const auto& d : drawn()) {
            SCOPED_TRACE(d.source->object().name + ": " + d.shown);
            // Half a pixel of slack on either side for rounding: in a box from x = 20 to 120, a
            // line may reach from 19.5 to 120.5.
            EXPECT_GE(d.line.x, d.box.x - 0.5f);
            EXPECT_LE(d.line.x + d.line.width, d.box.x + d.box.width + 0.5f);
            if (d.source->wordWrap) {  // wrapped lines also stay within the height
                EXPECT_GE(d.line.y, d.box.y - 2.0f);
                EXPECT_LE(d.line.y + d.line.height, d.box.y + d.box.height + 2.0f);
            }
        }
        const auto lines = linesOf(text);
        ASSERT_FALSE(lines.empty()) << "not drawn";
        std::string shown;
        // Lines broken by word wrap are joined with one space, which restores the original text
        // when the breaks fell on single spaces.
        for (const auto& d : lines) shown += (shown.empty() ? "" : " ") + d.shown;
        // Turns canvas units into pixels: a font size of 60 is 30 pixels on this surface. A text
        // counts as shrunk when its first line is drawn below that.
        const int fullSize = static_cast<int>(std::lround(text->fontSize * 0.5f));  // 540 of 1080 units
        switch (c.shown) {
            // Both kinds must show the complete string; "whole" leaves the size open, while
            // "smaller" also demands that shrinking took place.
            case whole:
            case smaller:
                EXPECT_EQ(shown, text->text);
                if (c.shown == smaller) {
                    EXPECT_LT(lines.front().pixelSize, fullSize);
                }
                break;
            case endCut:
            case middleCut:
            case startCut: {
                const std::size_t cut = shown.find(kEllipsis);
                ASSERT_NE(cut, std::string::npos) << shown;
                // In a wrapped text the ellipsis may sit on any line, so the head and the tail are
                // compared with the line that holds it.
                const std::string cutLine = [&] {
                    for (const auto& d : lines)
                        if (d.shown.find(kEllipsis) != std::string::npos) return d.shown;
                    return std::string();
                }();
                // A "begins with" test; for a text cut at its start, the head is the ellipsis
                // itself.
                EXPECT_EQ(cutLine.rfind(c.head, 0), 0u) << cutLine;
                const std::string& end = c.shown == endCut ? kEllipsis : c.tail;
                // The min keeps the subtraction from wrapping below zero when the line is shorter
                // than the expected ending; substr would then throw instead of the comparison
                // failing.
                EXPECT_EQ(cutLine.substr(cutLine.size() - std::min(end.size(), cutLine.size())), end) << cutLine;
                break;
            }
        }
    }
}

}  // namespace
