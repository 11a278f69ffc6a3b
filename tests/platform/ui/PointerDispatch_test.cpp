#include "platform/ui/PointerDispatch.h"

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Input;
using engine::Vec2;

// A 540x960 screen: canvases scale the 1080x1920 reference by one half.
class PointerDispatchTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Screen::setSize(540, 960);
        scene->addSystem(&input);
        scene->addSystem(&dispatch);
    }
    void TearDown() override { SceneFixture::TearDown(); }

    engine::SceneObject& canvas(int sortingOrder) {
        engine::SceneObject& o = scene->create("Canvas");
        o.add<engine::RectTransform>();
        o.add<engine::Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // An element centred at reference point `at` from the canvas centre, of reference size `size`.
    engine::SceneObject& element(engine::SceneObject& parent, const std::string& name, Vec2 at = {0, 0},
                                 Vec2 size = {200, 100}) {
        engine::SceneObject& o = scene->create(name, &parent);
        auto& r = o.add<engine::RectTransform>();
        r.anchoredPosition = at;
        r.sizeDelta = size;
        o.add<engine::Image>();
        return o;
    }
    engine::Button& button(engine::SceneObject& parent, const std::string& name, Vec2 at = {0, 0}) {
        engine::SceneObject& o = element(parent, name, at);
        auto& b = o.add<engine::Button>();
        b.onClick.listeners.push_back([this, name] { clicks.push_back(name); });
        return b;
    }

    // Feeds the pointer at the start of the next frame, as a backend does.
    struct Feeder : engine::FrameSystem {
        std::vector<std::function<void()>> next;
        void pollEvents(engine::Scene&) override {
            Input::beginFrame();
            for (auto& f : next) f();
            next.clear();
        }
    } input;
    void press(Vec2 p) {
        input.next.push_back([p] { Input::pointerDown(p); });
    }
    void move(Vec2 p) {
        input.next.push_back([p] { Input::pointerMove(p); });
    }
    void release(Vec2 p) {
        input.next.push_back([p] { Input::pointerUp(p); });
    }

    engine::PointerDispatch dispatch;
    std::vector<std::string> clicks;
    const Vec2 centre{270.0f, 480.0f};
};

TEST_F(PointerDispatchTest, AReleaseOnThePressedButtonClicksIt) {
    auto& c = canvas(0);
    auto& b = button(c, "play");
    press(centre);
    frames(1);
    EXPECT_TRUE(b.pressed);
    EXPECT_TRUE(clicks.empty());
    release(centre + Vec2(20, 10));
    frames(1);
    EXPECT_FALSE(b.pressed);
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});

    // Pressed on the button but let go elsewhere: no click; the pressed look follows the pointer.
    press(centre);
    frames(1);
    move(centre + Vec2(200, 0));
    frames(1);
    EXPECT_FALSE(b.pressed);
    move(centre);
    frames(1);
    EXPECT_TRUE(b.pressed);
    release(centre + Vec2(200, 0));
    frames(1);
    EXPECT_EQ(clicks.size(), 1u);

    // A press and release within one frame is a click too; not while the button is not interactable.
    press(centre);
    release(centre);
    frames(1);
    EXPECT_EQ(clicks.size(), 2u);
    b.interactable = false;
    press(centre);
    release(centre);
    frames(1);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_FALSE(b.pressed);
}

TEST_F(PointerDispatchTest, TheTopmostElementTakesThePress) {
    auto& low = canvas(5);
    auto& high = canvas(10);  // created later but sorted higher anyway
    auto& back = canvas(0);
    button(back, "behind");
    button(low, "low-first");
    button(low, "low-second");  // later sibling: drawn over its elder
    button(high, "high-hidden").object().setActive(false);
    auto& text = element(high, "label");
    text.get<engine::Image>()->raycastTarget = false;  // lets the pointer through
    press(centre);
    release(centre);
    frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"low-second"});

    // A panel that takes pointer events without a handler swallows them.
    element(high, "panel", {0, 0}, {1080, 1920});
    press(centre);
    release(centre);
    frames(1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerDispatchTest, AChildGraphicPressesItsParentsButton) {
    auto& c = canvas(0);
    auto& b = button(c, "shop");
    auto& icon = element(b.object(), "icon", {0, 0}, {80, 80});
    (void)icon;
    press(centre);
    release(centre);
    frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"shop"});
}

TEST_F(PointerDispatchTest, TriggersHearDownDragAndUpWithScreenPositions) {
    auto& c = canvas(0);
    auto& wheel = element(c, "wheel", {0, 0}, {400, 400});
    wheel.transform().localRotation = engine::angleAxisDegrees(45.0f, {0, 0, 1});
    auto& trigger = wheel.add<engine::EventTrigger>();
    std::vector<std::string> heard;
    for (auto type : {engine::EventTrigger::EventType::pointerDown, engine::EventTrigger::EventType::drag,
                      engine::EventTrigger::EventType::pointerUp})
        trigger.triggers.push_back({type, [&heard, type](const engine::PointerEvent& e) {
                                        heard.push_back(std::to_string(static_cast<int>(type)) + "@" +
                                                        std::to_string(static_cast<int>(e.position.x)) + "," +
                                                        std::to_string(static_cast<int>(e.delta.x)));
                                    }});
    // 135 px right of the centre lies outside the 200-pixel square, but inside it turned by 45 degrees.
    press(centre + Vec2(135, 0));
    frames(1);
    move(centre + Vec2(400, 0));  // drags go on outside the element
    frames(1);
    frames(1);  // no movement, no drag
    release(centre + Vec2(400, 0));
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"0@405,0", "1@670,265", "2@670,0"}));
}

// Helpers for the stories below: a trigger that writes down what it hears, as "down@x", "drag@x", "up@x".
std::vector<std::string>& listen(engine::SceneObject& o) {
    static std::vector<std::string> heard;
    heard.clear();
    auto& trigger = o.add<engine::EventTrigger>();
    const std::pair<engine::EventTrigger::EventType, const char*> names[] = {
        {engine::EventTrigger::EventType::pointerDown, "down"},
        {engine::EventTrigger::EventType::drag, "drag"},
        {engine::EventTrigger::EventType::pointerUp, "up"}};
    for (const auto& entry : names)
        trigger.triggers.push_back({entry.first, [name = entry.second](const engine::PointerEvent& e) {
                                        heard.push_back(std::string(name) + "@" +
                                                        std::to_string(static_cast<int>(e.position.x)));
                                    }});
    return heard;
}

TEST_F(PointerDispatchTest, APressAndAMoveInOneFrameArePressWhereItBeganAndThenADrag) {
    auto& c = canvas(0);
    auto& heard = listen(element(c, "wheel", {0, 0}, {400, 400}));
    press(centre);
    move(centre + Vec2(60, 0));
    frames(1);
    release(centre + Vec2(60, 0));
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"down@270", "drag@330", "up@330"}));

    // A click within one frame that moved: pressed where it began, released where it ended.
    heard.clear();
    press(centre - Vec2(180, 0));  // beside the wheel: it hears nothing
    move(centre);
    release(centre);
    frames(1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(PointerDispatchTest, APressOnAPanelThatClosesPassesToTheTriggerUnderItButNotToAButton) {
    auto& c = canvas(0);
    auto& heard = listen(element(c, "wheel", {0, -300}, {400, 400}));  // (270, 330) on screen
    auto& b = button(c, "pause", {0, 300});                            // (270, 630)
    auto& panel = element(canvas(10), "pause panel", {0, 0}, {1080, 1920});
    press(centre - Vec2(0, 150));
    frames(1);
    EXPECT_TRUE(heard.empty()) << "the panel takes the press";
    panel.setActive(false);  // the game resumes under the held finger
    move(centre - Vec2(-40, 150));
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"down@310"})) << "taken where the finger is now";
    move(centre - Vec2(-80, 150));
    frames(1);
    release(centre - Vec2(-80, 150));
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"down@310", "drag@350", "up@350"}));

    // Over a button a press that outlives its panel stays with nobody: lifting it is no click.
    panel.setActive(true);
    press(centre + Vec2(0, 150));
    frames(1);
    panel.setActive(false);
    move(centre + Vec2(10, 150));
    frames(1);
    EXPECT_FALSE(b.pressed);
    release(centre + Vec2(10, 150));
    frames(1);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
