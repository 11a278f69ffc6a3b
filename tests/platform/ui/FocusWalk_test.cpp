/*
 * Checks where keyboard focus goes from one button to the next, by direction and by tabbing. The
 * fixture lays out three buttons under a canvas, and walk turns a step into names: it finds the
 * starting button, asks for the next one among those that can be focused now, and gives "none"
 * when there is nowhere to go. The tables can then be read as plain moves.
 */
#include "platform/ui/FocusWalk.h"

#include <string>
#include <vector>

#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::FocusDirection;

// Three buttons on a 540x960 screen: two side by side on top, one below them.
class FocusWalkTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Screen::setSize(540, 960);
        engine::SceneObject& canvas = scene->create("Canvas");
        canvas.add<engine::RectTransform>();
        canvas.add<engine::Canvas>();
        for (const auto& [name, at] :
             {std::pair{"left", engine::Vec2{-250, 300}}, std::pair{"right", engine::Vec2{250, 300}},
              std::pair{"below", engine::Vec2{0, -300}}}) {
            engine::SceneObject& o = scene->create(name, &canvas);
            auto& r = o.add<engine::RectTransform>();
            // Offsets are in canvas reference units from the centre, with y upwards, and the
            // canvas halves them on this screen: "left" at (-250, 300) is centred on pixel (145,
            // 630) and is 100 by 50 pixels.
            r.anchoredPosition = at;
            r.sizeDelta = {200, 100};
            o.add<engine::Image>();
            buttons.push_back(&o.add<engine::Button>());
        }
        frames(1);
    }
    std::string walk(const char* from, FocusDirection d) {
        // Gathered anew on each walk, so a change to interactable counts at once.
        const auto candidates = engine::focusableButtons(*scene);
        engine::Button* start = nullptr;
        // Looked up among all three buttons and not among the candidates, so that a walk can also
        // begin at a button that can no longer be pressed. The name must be one of the three, as
        // start is dereferenced below.
        for (engine::Button* b : buttons)
            if (b->object().name == from) start = b;
        engine::Button* to = engine::nextFocus(candidates, *start, d);
        return to ? to->object().name : "none";
    }
    // In order of creation: 0 is left, 1 is right, 2 is below. The scene owns the buttons.
    std::vector<engine::Button*> buttons;
};

TEST_F(FocusWalkTest, StepsGoTheWayPointedAndTabGoesRoundInReadingOrder) {
    struct Case {
        const char* from;
        FocusDirection direction;
        const char* to;
    };
    // From "below" both upper buttons lie 600 units up and 250 to a side, a true tie. A step by
    // direction does not wrap round, as left of "left" gives none, whereas next and previous do.
    const Case cases[] = {
        {"left", FocusDirection::right, "right"},     {"left", FocusDirection::left, "none"},
        {"right", FocusDirection::down, "below"},     {"below", FocusDirection::up, "left"},  // equally near: the first
        {"left", FocusDirection::next, "right"},      {"right", FocusDirection::next, "below"},
        {"below", FocusDirection::next, "left"},      {"left", FocusDirection::previous, "below"},
        {"below", FocusDirection::previous, "right"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk(c.from, c.direction), c.to) << c.from << " " << static_cast<int>(c.direction);

    buttons[1]->interactable = false;  // a button that cannot be pressed is stepped over
    buttons[2]->interactable = false;
    EXPECT_EQ(walk("left", FocusDirection::next), "none") << "alone: nowhere to go";
    EXPECT_EQ(walk("right", FocusDirection::next), "left") << "from a button that left the list: the first";
}

}  // namespace
