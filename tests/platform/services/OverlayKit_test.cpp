#include "platform/services/OverlayKit.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/PointerDispatch.h"
#include "tests/support/Finger.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Vec2;

// A 540x960 screen: the overlays' 1080x1920 reference at one half.
class ModalCardTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Screen::setSize(540, 960);
    }
    struct Presses {
        int under = 0;   ///< reached a button over the whole screen under the overlay
        int beside = 0;  ///< reached the card's answer to a press beside it
    };
    /// One tap on a fresh scene: a card of 600x400 reference units at the centre, which is 300x200 pixels
    /// around (270, 480), its right edge at 420.
    Presses tapOnce(bool answersBeside, Vec2 at) {
        scene = std::make_unique<engine::Scene>();
        engine::PointerDispatch dispatch;
        scene->addSystem(&dispatch);
        Presses presses;
        engine::SceneObject& screen = engine::overlay::canvas(*scene, "Screen", 0);
        engine::overlay::button(engine::overlay::fill(screen, "Under"), "Under", "", {0.0f, 0.0f}, {1080.0f, 1920.0f},
                                [&] { ++presses.under; });
        engine::SceneObject& root = engine::overlay::canvas(*scene, "Modal", engine::overlay::kDialogsOrder);
        std::function<void()> beside;
        if (answersBeside) beside = [&] { ++presses.beside; };
        engine::overlay::modalCard(root, "Shade", "Card", {0.0f, 0.0f}, {600.0f, 400.0f}, beside);
        test::tap(at, [this] { frames(1); });
        scene->removeSystem(&dispatch);
        return presses;
    }
};

TEST_F(ModalCardTest, NothingUnderTheShadeIsPressedWhereverTheFingerLands) {
    for (bool answersBeside : {true, false})
        for (Vec2 at : {Vec2{270.0f, 480.0f}, Vec2{419.0f, 480.0f}, Vec2{421.0f, 480.0f}, Vec2{4.0f, 4.0f}}) {
            SCOPED_TRACE(testing::Message() << "at " << at.x << "," << at.y << (answersBeside ? "" : ", no answer"));
            EXPECT_EQ(tapOnce(answersBeside, at).under, 0);
        }
}

TEST_F(ModalCardTest, APressBesideTheCardAnswersOnlyWhenTheCardAsksForIt) {
    struct Row {
        const char* where;
        bool answersBeside;
        Vec2 at;
        int besides;
    };
    const Row rows[] = {
        {"just beside the card's right edge", true, {421.0f, 480.0f}, 1},
        {"a corner of the screen", true, {4.0f, 4.0f}, 1},
        {"a corner, beside a card that does not answer", false, {4.0f, 4.0f}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        EXPECT_EQ(tapOnce(row.answersBeside, row.at).beside, row.besides);
    }
}

}  // namespace
