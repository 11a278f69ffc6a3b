/*
 * Drives the shop's row of planes with simulated touches, wheel and keys, and checks where it
 * comes to rest, how a flick slows down and which plane is selected. Every test starts with six
 * planes and an open shop, then steps frames by hand, because dragging, gliding and snapping
 * advance with the frames. Distances follow from two numbers: 50 pixels move the row one unit and
 * planes stand 2 units apart, so a drag of 100 pixels is one plane.
 */
#include <cctype>

#include "tests/game/shop/ShopFixture.h"

namespace {
class CarouselTest : public test::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        build(sixPlanes());
        openShop();
    }
    // Compares with originalScale times the factor, so a plane enlarged twice (nine times its
    // size) or a neighbour left enlarged fails.
    void expectAtRestOn(const std::string& name) {
        EXPECT_EQ(selectedName(), name);
        EXPECT_NEAR(item(name).transform().position().x, shop().centerScreen.x, 1e-3f);
        for (const auto& i : shop().shopItems) {
            const float factor = i->object().name == name ? 3.0f : 1.0f;
            EXPECT_EQ(i->transform().localScale, i->originalScale * factor) << i->object().name;
        }
    }
    ScrollHandler& scroll() { return *ScrollHandler::instance; }
};

struct DragCase {
    const char* label;
    std::vector<float> moves;  ///< pointer movement per held frame, pixels
    bool holdStill;            ///< a still frame before the release (no glide)
    std::string restsOn;
};
class CarouselDragTest : public CarouselTest, public ::testing::WithParamInterface<DragCase> {};
}  // namespace

TEST_P(CarouselDragTest, TheRowComesToRestWithTheNearestPlaneCentredAndEnlarged) {
    const DragCase& c = GetParam();
    // Four moves of 10 px shift the row 0.8 units, less than half the spacing, so Default returns;
    // six shift it 1.2 and Blue is nearer. The flick of three times 30 px covers 1.8 units, then
    // glides 27 + 24 + ... + 6 = 132 px, or 2.64 units: 4.44 in all, nearest to Red at 4.
    drag(c.moves, c.holdStill);
    frame(60);
    expectAtRestOn(c.restsOn);
}

// Planes sit 2 units apart; the row follows the finger at 1/50 unit per pixel.
INSTANTIATE_TEST_SUITE_P(
    Drags, CarouselDragTest,
    ::testing::Values(DragCase{"short slow drag snaps back", {-10, -10, -10, -10}, true, "Default"},
                      DragCase{"slow drag past half way", {-10, -10, -10, -10, -10, -10}, true, "Blue"},
                      DragCase{"long slow drag", std::vector<float>(22, -10.0f), true, "Red"},
                      DragCase{"flick glides on", {-30, -30, -30}, false, "Red"},
                      DragCase{"fast flick stops at the last plane", {-100, -100}, false, "Ace"},
                      DragCase{"flick away from the first plane", {30, 30, 30}, false, "Default"}),
    [](const auto& info) {
        std::string n = info.param.label;
        // Test names may hold letters, digits and underscores, so the spaces of a label are
        // replaced. The cast is needed because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(CarouselTest, AReleasedFlickGlidesThreePixelsSlowerEachFrameAndStopsBelowFive) {
    struct Case {
        float last;
        std::vector<float> speeds;
    };
    const std::vector<Case> cases = {{20, {17, 14, 11, 8, 5, 0}},
                                     {-20, {-17, -14, -11, -8, -5, 0}},
                                     {7.5f, {0}},  // 4.5 rounds to the even 4: below 5, no glide
                                     {8.5f, {5.5f, 0}}};
    // The limit is tested on the rounded speed, but the speed itself stays unrounded: 8.5 drops to
    // 5.5, which rounds to 6 and glides one frame, then to 2.5, which stops.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        restart();
        openShop();
        drag({-50, -50, -50, -50}, true);  // away from the ends, where a glide is cancelled
        frame(60);
        // The press frame carries no movement, so the single move that follows sets the release
        // speed.
        engine::Input::pointerDown({270, 480});
        frame();
        engine::Input::pointerMove({270 + c.last, 480});
        frame();
        engine::Input::pointerUp({270 + c.last, 480});
        for (float speed : c.speeds) {
            const float before = containerX();
            frame();
            EXPECT_FLOAT_EQ(scroll().scrollPower, speed);
            // In the frame where the speed falls to 0 the row must stand still, so the snap to the
            // nearest plane begins one frame later.
            EXPECT_NEAR(containerX() - before, speed / 50.0f, 1e-5f);
        }
    }
}

TEST_F(CarouselTest, ANewTouchMovesTheRowOnlyWhenTheFingerDoes) {
    drag({-50, -50, -30}, false);  // the last drag ends with a movement of 30 px
    frame(60);
    const float rest = containerX();
    // The earlier drag was released at x = 140, so this press lands 40 px away. Neither that jump
    // nor the old 30 px movement may shift the row.
    engine::Input::pointerDown({100, 480});
    frame();
    EXPECT_FLOAT_EQ(containerX(), rest) << "the first frame of a touch";
    frame();
    EXPECT_FLOAT_EQ(containerX(), rest) << "a finger held still";
    engine::Input::pointerMove({75, 480});
    frame();
    EXPECT_NEAR(containerX(), rest - 0.5f, 1e-5f);
    engine::Input::pointerUp({75, 480});
    frame();
}

TEST_F(CarouselTest, ATouchRestoresTheEnlargedPlaneAtOnceAndRestEnlargesItOnce) {
    frame(30);
    expectAtRestOn("Default");
    engine::Input::pointerDown({270, 480});
    frame();
    EXPECT_EQ(item("Default").transform().localScale, item("Default").originalScale);
    frame(10);
    EXPECT_EQ(item("Default").transform().localScale, item("Default").originalScale) << "held: not enlarged";
    engine::Input::pointerUp({270, 480});
    // Many frames at rest would show an enlargement that is applied again and again.
    frame(100);
    expectAtRestOn("Default");  // three times, not nine
}

TEST_F(CarouselTest, TheNearestPlaneIsTheEarlierOneOnATieAndNoneBeyondReach) {
    ShopItemContainer::instance->transform().localPosition.x = -1.0f;  // Default at -1, Blue at +1
    // No frame runs after the row is moved, so the answer has to come from the current positions.
    EXPECT_EQ(shop().getNearestItem()->object().name, "Default");
    ShopItemContainer::instance->transform().localPosition.x = 200000.0f;
    EXPECT_FALSE(shop().getNearestItem());
    frame(5);
    EXPECT_EQ(selectedName(), "Default") << "a row out of reach keeps the last selection";
}

TEST_F(CarouselTest, TheGlideToTheMiddleClosesTenTimesTheFrameOfTheDistance) {
    drag({-10, -10, -10, -10, -10, -10}, true);  // Blue rests 0.8 right of the middle, then glides
    // The release frame already took one step: 0.8 * (1 - 10 * 0.02).
    EXPECT_NEAR(item("Blue").transform().position().x, 0.8f * 0.8f, 1e-4f);
    frame();
    EXPECT_NEAR(item("Blue").transform().position().x, 0.8f * 0.8f * 0.8f, 1e-4f);
    // 10 × 0.1 = 1, so this frame closes the whole remaining distance and does not overshoot.
    scene->runFrame(0.1f);  // a long frame jumps into place
    EXPECT_NEAR(item("Blue").transform().position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(item("Red").transform().position().x - item("Blue").transform().position().x, 2.0f, 1e-4f);
}

TEST_F(CarouselTest, WheelAndArrowKeysMoveOnePlaneWithTheSameSnap) {
    struct Step {
        const char* input;
        std::string restsOn;
    };
    // Each step starts where the previous one rested. The last one asks for three planes to the
    // left of Red, which has two, so the row must stop at Default.
    const std::vector<Step> steps = {{"right", "Blue"}, {"right right", "Gold"}, {"wheel-down", "Jet"},
                                     {"left", "Gold"},  {"wheel-up", "Red"},     {"left left left", "Default"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.input);
        const std::string in = s.input;
        for (std::size_t at = 0; at < in.size();) {
            // The last word has no space after it; min turns npos into the end of the text, and
            // end + 1 then finishes the loop.
            const std::size_t end = std::min(in.find(' ', at), in.size());
            const std::string word = in.substr(at, end - at);
            if (word == "right") engine::Input::keyDown(engine::Key::right);
            if (word == "left") engine::Input::keyDown(engine::Key::left);
            if (word == "wheel-down") engine::Input::wheel(-1.0f);
            if (word == "wheel-up") engine::Input::wheel(1.0f);
            frame();
            // Both keys are let go after the frame, so a repeated word counts as a new press.
            engine::Input::keyUp(engine::Key::right);
            engine::Input::keyUp(engine::Key::left);
            at = end + 1;
        }
        frame(2);
        EXPECT_NE(selectedName(), "") << "gliding";
        frame(60);
        expectAtRestOn(s.restsOn);
    }
}

TEST_F(CarouselTest, AClosedShopIgnoresTouchesAndKeys) {
    shop().Deactivate();
    const float x = containerX();
    drag({-50, -50, -50}, false);
    // The key stays down for all 30 frames, so neither the press nor holding it may move the row.
    engine::Input::keyDown(engine::Key::right);
    frame(30);
    EXPECT_FLOAT_EQ(containerX(), x);
    EXPECT_EQ(selectedName(), "Default");
    EXPECT_FALSE(ShopCamera::instance->currentCamera->enabled());
    shop().Activate();
    EXPECT_TRUE(ShopCamera::instance->currentCamera->enabled());
    EXPECT_TRUE(ScrollHandler::instance->enabled());
}
