/*
 * Checks when a canvas starts the effects of its elements, and how it removes and restores a
 * screen. Probe effects write the frame number and their label to a shared journal, which the
 * tests compare with frames worked out from the delays. The fixture assembles an inactive screen
 * while the scene is in build mode; elements and buttons are added first, then finish() adds the
 * canvas and ends the build. Each test then shows the screen itself, by activating its object or
 * through the canvas.
 */
#include "screens/GUICanvas.h"

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "screens/Enlarge.h"
#include "screens/GUIElement.h"
#include "tests/support/SceneFixture.h"

namespace {
// Outlives the single tests, so SetUp clears it.
std::vector<std::string> journal;  // "<frame> <what>" lines of the probes

/// An effect that notes when it is started.
class Probe : public GUIEffect {
public:
    std::string label;
    // The note is written when the routine starts. Waiting one frame before it ends keeps the
    // effect busy, so the next one in an element's list starts a frame later.
    engine::Routine startEffect() override {
        journal.push_back(std::to_string(engine::Time::frameCount()) + " " + label);
        co_await engine::NextFrame{};
    }
};

class GUICanvasTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        journal.clear();
        scene->beginBuild();
        screen = &scene->create("Screen");
        screen->add<engine::RectTransform>();
        // Inactive from the start, so nothing spawns until a test shows the screen.
        screen->setActive(false);
    }
    // Each probe is its own component on the element, labelled "name:probe", and the lists keep
    // the given order, which is the order the canvas test expects them to run in.
    GUIElement& element(const std::string& name, float delay, std::vector<std::string> spawnProbes,
                        std::vector<std::string> disappearProbes = {}) {
        engine::SceneObject& o = scene->create(name, screen);
        o.add<engine::RectTransform>();
        o.add<engine::CanvasRenderer>();
        auto& e = o.add<GUIElement>();
        e.secondsToWaitToStart = delay;
        for (auto& p : spawnProbes) {
            auto& fx = o.add<Probe>();
            fx.label = name + ":" + p;
            e.spawnEffects.emplace_back(&fx);
        }
        for (auto& p : disappearProbes) {
            auto& fx = o.add<Probe>();
            fx.label = name + ":" + p;
            e.disappearEffects.emplace_back(&fx);
        }
        return e;
    }
    engine::Button& button(const std::string& name) {
        engine::SceneObject& o = scene->create(name, screen);
        o.add<engine::RectTransform>();
        return o.add<engine::Button>();
    }
    // Call it last, after the elements and buttons exist. The screen is still inactive when it
    // returns.
    GUICanvas& finish() {
        auto& canvas = screen->add<GUICanvas>();
        scene->endBuild();
        frames(1);
        return canvas;
    }
    float alpha(GUIElement& e) { return e.object().get<engine::CanvasRenderer>()->alpha; }
    // Builds the journal line for a frame counted from the current one; 0 means noted within the
    // present frame.
    std::string at(int frameOffset, const std::string& what) {
        return std::to_string(static_cast<int>(engine::Time::frameCount()) + frameOffset) + " " + what;
    }
    engine::SceneObject* screen = nullptr;
};
}  // namespace

TEST_F(GUICanvasTest, ElementsComeInByTheirDelaysAndTheirEffectsOneAfterAnother) {
    element("Late", 0.1f, {"pop"});
    element("First", 0.0f, {"pop", "pulse"});
    element("Second", 0.04f, {"pop"});
    auto& paused = element("Paused", 0.0f, {});
    auto& pause = paused.object().add<GUIEffect>();
    pause.secondsToWaitToStart = 0.06f;  // a plain effect is a pause of its seconds plus a frame: 3 + 1
    auto& after = paused.object().add<Probe>();
    after.label = "Paused:after";
    // Replaces the empty list with the pause followed by the probe, so the probe's frame shows how
    // long the pause took.
    paused.spawnEffects = {engine::Ref<GUIEffect>(&pause), engine::Ref<GUIEffect>(&after)};
    auto& canvas = finish();
    canvas.activateCanvas();  // shown from an inactive state: every spawn runs twice, as if once
    const auto start = static_cast<int>(engine::Time::frameCount());
    frames(10);
    auto f = [start](int offset, const std::string& what) { return std::to_string(start + offset) + " " + what; };
    // With frames of 0.02 s, a delay of 0.04 is 2 frames and 0.1 is 5, while no delay still takes
    // one. The paused probe comes at 1 + 4 = 5.
    const std::vector<std::string> expected = {
        f(1, "First:pop"),  f(1, "First:pop"), f(2, "First:pulse"), f(2, "First:pulse"),  f(2, "Second:pop"),
        f(2, "Second:pop"), f(5, "Late:pop"),  f(5, "Late:pop"),    f(5, "Paused:after"), f(5, "Paused:after")};
    // The order of notes within one frame is not part of the test, so they are sorted by frame and
    // then by text. The frame is compared as a number, since as text "10" would come before "9".
    std::vector<std::string> sorted = journal;
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a) < std::stoi(b) || (std::stoi(a) == std::stoi(b) && a < b);
    });
    EXPECT_EQ(sorted, expected);
}

TEST_F(GUICanvasTest, RemovalLocksButtonsHidesPlainElementsAtOnceAndDeactivatesAfterItsWait) {
    auto& plain = element("Plain", 0.0f, {"pop"});
    auto& fading = element("Fading", 0.0f, {"pop"}, {"fade"});
    auto& play = button("Play");
    int clicks = 0;
    play.onClick.listeners.push_back([&] { ++clicks; });
    auto& canvas = finish();
    canvas.secondsToWaitBeforeDeactivating = 0.1f;
    screen->setActive(true);
    frames(3);
    // Drops the notes of the spawn, so that the journal shows the removal alone.
    journal.clear();
    canvas.deactivateCanvas();
    canvas.deactivateCanvas();  // a double press starts one removal
    EXPECT_EQ(alpha(plain), 0.0f) << "no disappear effect: invisible at once";
    EXPECT_EQ(alpha(fading), 1.0f);
    // A single line with offset 0: the effect starts inside the call itself, and the second call
    // adds nothing.
    EXPECT_EQ(journal, std::vector<std::string>{at(0, "Fading:fade")});
    play.click();
    EXPECT_EQ(clicks, 0) << "a screen on its way out takes no presses";
    engine::Time::setTimeScale(0.0f);  // the removal runs on unscaled time: a frozen screen can still leave
    // The wait of 0.1 s is 5 frames: the screen is still there after 4 and gone after the next.
    frames(4);
    EXPECT_TRUE(screen->activeSelf());
    frames(1);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(canvas.removing());
}

TEST_F(GUICanvasTest, ShowingAScreenCancelsItsPendingRemovalAndGivesBackItsLook) {
    auto& plain = element("Plain", 0.0f, {"pop"});
    auto& play = button("Play");
    auto& canvas = finish();
    canvas.secondsToWaitBeforeDeactivating = 0.2f;
    screen->setActive(true);
    frames(2);
    canvas.deactivateCanvas();
    // The removal would take 0.2 s, or 10 frames, so it is interrupted after 3. The 20 frames run
    // later go well past the point where it would have hidden the screen.
    frames(3);
    canvas.activateCanvas();
    EXPECT_FALSE(canvas.removing());
    EXPECT_TRUE(play.interactable);
    EXPECT_EQ(alpha(plain), 1.0f);
    frames(20);
    EXPECT_TRUE(screen->activeSelf()) << "the old removal must not hide the screen shown again";
    // A completed removal without effects: the element shows again at the next showing.
    canvas.deactivateCanvas();
    // Two frames more than the 10 of the wait, so this removal does complete.
    frames(12);
    ASSERT_FALSE(screen->activeSelf());
    screen->setActive(true);
    EXPECT_EQ(alpha(plain), 1.0f);
}

TEST_F(GUICanvasTest, OnlyWhatIsActiveAtTheTimeIsCollectedOrUnlocked) {
    auto& hidden = element("Hidden", 0.0f, {"pop"});
    hidden.object().setActive(false);
    auto& asleep = button("Asleep");
    asleep.object().setActive(false);
    asleep.interactable = false;
    auto& canvas = finish();
    screen->setActive(true);
    // Checked without running a frame: the elements are collected during activation itself, and
    // the one element here is inactive then.
    EXPECT_TRUE(canvas.guiElements.empty());
    hidden.object().setActive(true);
    // Showing the canvas again does not collect anew, so the element stays unknown to it although
    // it is active by now.
    canvas.activateCanvas();
    frames(3);
    EXPECT_TRUE(journal.empty()) << "an element inactive at creation is never animated";
    EXPECT_FALSE(asleep.interactable) << "the unlock reaches only active buttons";
}
