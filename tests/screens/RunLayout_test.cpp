/*
 * Runs the game scene at four screen sizes and compares screen rectangles while a banner is
 * showing and the tutorial is open over a run. Each pass sets the size and the preferences first,
 * builds a scene, starts the run, waits for the banner and only then measures. The scene, the
 * context and the services are replaced at the end of a pass, so one size does not inherit the
 * layout of another.
 */
#include <string>
#include <vector>

#include "game/rules/VerdaxGameManager.h"
#include "platform/render/Screen.h"
#include "scene/GameScene.h"
#include "scene/ServicesScene.h"
#include "screens/GUIManager.h"
#include "tests/support/ServicesFixture.h"

namespace {

class RunLayoutTest : public test::ServicesFixture {
protected:
    // A missing object, or one without a RectTransform, gives a default rectangle instead of a
    // crash.
    engine::Rect rectOf(const std::string& name) {
        auto o = scene->find(name);
        auto* rt = o ? o->get<engine::RectTransform>() : nullptr;
        return rt ? rt->screenRect() : engine::Rect{};
    }
};

// The comparisons are strict, so boxes that merely touch do not overlap: x 0 with width 10 beside
// x 10 fails on 10 < 10.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// On any shape of game area: a phone's, the desktop window's letterboxed one, a squat one.
TEST_F(RunLayoutTest, TheBannerNeverCoversTheHudWhoseBoxesShareOneRowAndTheTutorialsCloseClearsPause) {
    for (const engine::Vec2 size :
         {engine::Vec2{540, 960}, engine::Vec2{450, 800}, engine::Vec2{1080, 2400}, engine::Vec2{900, 1000}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        engine::Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
        // With the tutorial marked as seen the run starts without it, and the test opens it itself
        // once the HUD is in place.
        engine::PrefsStore::setInt("TUTORIALSHOWN", 1);
        chooseAdFormats(AdFormats::everywhere);  // the banner shows only when every format is chosen
        scene = std::make_unique<engine::Scene>(*context, buildGameScene);
        scene->load();
        settle();
        VerdaxGameManager::instance->StartGame();
        // The banner arrives some time after the run starts, and its rectangle is read below, so
        // the test stops here if none comes.
        ASSERT_TRUE(settleUntil([] { return engine::AdsSdk::visibleBanner() != nullptr; }));
        seconds(1.0f);  // the HUD has popped in
        GUIManager::instance->ShowTutorialGUI();
        seconds(1.0f);

        const engine::Rect banner = engine::AdOverlay::current->bannerRect->screenRect();
        const std::vector<std::string> row = {"ScoreBack", "CoinsBack", "Pause", "Tutorial"};
        const engine::Rect score = rectOf("ScoreBack");
        for (const std::string& name : row) {
            SCOPED_TRACE(name);
            const engine::Rect r = rectOf(name);
            // Catches the default rectangle of rectOf, which could pass the overlap check without
            // any box being there.
            ASSERT_GT(r.width, 0.0f);
            EXPECT_FALSE(overlap(r, banner));
            EXPECT_NEAR(r.y + r.height / 2, score.y + score.height / 2, 0.5f) << "one middle line";
            EXPECT_NEAR(r.height, score.height, 0.5f) << "one height";
        }
        EXPECT_FALSE(overlap(rectOf("Close"), rectOf("Pause")));
        GUIManager::instance->HideTutorialGUI();
        // The order matters: the adverts stop first, then the scene goes before the context it was
        // built on, and SetUp prepares the services for the next size.
        engine::AdsSdk::shutdown();
        scene.reset();
        context = std::make_unique<engine::Context>();
        ServicesFixture::SetUp();
    }
}
