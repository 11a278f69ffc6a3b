/*
 * Steps the interface effects frame by frame and compares scales, colours and trail copies with
 * values worked out from speed, offset and frame time. The scale swings are built on a bare
 * element, initialized and started as routines by the fixture's helpers, while the text blink and
 * the sketch trail run by themselves once their object is active. Several tests freeze the time
 * scale or switch on reduced motion, to hold that effects still leave their element visible.
 */
#include <cmath>

#include "game/settings/GameSettings.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "screens/Enlarge.h"
#include "screens/FadeText.h"
#include "screens/Pulsate.h"
#include "screens/ScaleSwing.h"
#include "screens/SketchFadeEffect.h"
#include "screens/SketchLinesContainer.h"
#include "tests/support/PrefsMemory.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;

namespace {
class EffectsTest : public test::SceneFixture {
protected:
    // The rest scale is set before the effect is added, because an effect may take or change the
    // scale as soon as it becomes active. Speed and offset follow, before any frame has run.
    template <class Fx>
    Fx& effect(float velocity, float offset, Vec3 rest = Vec3{1.0f}) {
        engine::SceneObject& o = scene->create("Element");
        o.add<engine::RectTransform>();
        o.transform().localScale = rest;
        auto& fx = o.add<Fx>();
        fx.enlargmentVelocity = velocity;
        fx.maxDilatationOffset = offset;
        return fx;
    }
    // Initialize comes first: it takes the layout rectangle and readies the effect, and only then
    // is its routine run.
    template <class Fx>
    void start(Fx& fx) {
        fx.Initialize();
        fx.startRoutine(fx.startEffect());
    }
    float sx(engine::Component& c) { return c.transform().localScale.x; }
};
}  // namespace

// Growth is bounded by velocity × frame time along the x–y diagonal; the peak is 1 + offset.
TEST_F(EffectsTest, EnlargeGrowsToThePeakAndSettlesAtRest) {
    auto& fx = effect<Enlarge>(5.0f, 0.2f);
    frames(1);
    EXPECT_EQ(sx(fx), 0.0f) << "collapsed from the activation on";
    start(fx);
    EXPECT_TRUE(fx.isExecuting());
    EXPECT_EQ(fx.rect(), fx.object().getRef<engine::RectTransform>()) << "Initialize takes the layout rectangle";
    // The speed limits the step along the diagonal, so x gets 1/√2 of it: 5 × 0.02 = 0.1 per frame
    // gives about 0.0707 on x.
    const float stepX = 5.0f * kFrame / std::sqrt(2.0f);
    struct Point {
        int frame;
        float x;
    };
    int done = 0;
    for (const Point p : {Point{1, stepX}, Point{5, 5 * stepX}, Point{10, 10 * stepX}}) {
        // Advances by the difference to the last point, so the frames run are 1, 4 and 5, ten in
        // total.
        frames(p.frame - done);
        done = p.frame;
        EXPECT_NEAR(sx(fx), p.x, 1e-4f) << "frame " << p.frame;
        EXPECT_EQ(fx.transform().localScale.z, 0.0f);
    }
    frames(7);  // 17 steps of 0.1 cover the 1.2 × √2 ≈ 1.697 to the peak
    EXPECT_TRUE(fx.reachedMaxDilatation);
    EXPECT_NEAR(sx(fx), 1.2f, 1e-5f);
    // Two of the three steps back are done, so the effect must not yet report its end.
    frames(2);
    EXPECT_FALSE(fx.isFinished());
    frames(1);  // 0.2 × √2 ≈ 0.283 back: three steps
    // Compared exactly: the last step is cut to land on the rest and must not overshoot it.
    EXPECT_EQ(sx(fx), 1.0f);
    EXPECT_FALSE(fx.isExecuting());
    EXPECT_TRUE(fx.isFinished());
}

TEST_F(EffectsTest, EnlargeEdgeOffsets) {
    // At this speed one frame covers 100 × 0.02 = 2 units, more than the √2 ≈ 1.414 from nothing
    // to a scale of 1, so each leg takes a single frame.
    auto& flat = effect<Enlarge>(100.0f, 0.0f);  // no overshoot: the peak is the rest
    auto& dip = effect<Enlarge>(100.0f, -0.5f);
    frames(1);
    start(flat);
    start(dip);
    frames(1);
    EXPECT_EQ(sx(flat), 1.0f);
    EXPECT_TRUE(flat.reachedMaxDilatation);
    EXPECT_TRUE(flat.isExecuting()) << "finishes one frame later";
    EXPECT_EQ(sx(dip), 0.5f) << "a negative offset dips below the rest";
    frames(1);
    EXPECT_TRUE(flat.isFinished());
    EXPECT_EQ(sx(dip), 1.0f);
}

TEST_F(EffectsTest, InterfaceEffectsRunWhileTheGameIsFrozen) {
    auto& fx = effect<Enlarge>(50.0f, 0.1f);
    frames(1);
    engine::Time::setTimeScale(0.0f);  // a pause or tutorial screen comes in
    start(fx);
    // One step is 50 × 0.02 = 1 unit: two frames for the 1.1 × √2 ≈ 1.556 up and one for the way
    // back, so ten leave ample room if unscaled time is used.
    frames(10);
    EXPECT_EQ(sx(fx), 1.0f) << "an element of a frozen screen must not stay invisible";
    EXPECT_TRUE(fx.isFinished());
}

TEST_F(EffectsTest, EnlargeStopsAtDeactivationAndShowsNothingUntilTheNextSpawn) {
    auto& fx = effect<Enlarge>(5.0f, 0.2f);
    frames(1);
    start(fx);
    frames(4);
    fx.object().setActive(false);
    EXPECT_FALSE(fx.isExecuting());
    fx.object().setActive(true);
    // Activation collapses the element again, and the interrupted routine does not resume; it
    // would take a new start to show it.
    frames(3);
    EXPECT_EQ(sx(fx), 0.0f);
}

TEST_F(EffectsTest, PulsateSwingsBetweenRestAndPeakUntilStopped) {
    auto& fx = effect<Pulsate>(1.0f, 0.1f, Vec3{2.0f, 2.0f, 1.0f});
    frames(1);
    EXPECT_TRUE(fx.isFinished()) << "set when the object becomes active";
    EXPECT_EQ(sx(fx), 2.0f) << "a pulse starts from the scale it finds";
    start(fx);
    // A half swing covers 0.1 × √2 at 1 unit/s: about 0.141 s, so 8 frames of 0.02 s each way.
    float peak = 0.0f, low = 10.0f;
    // Forty frames hold two full swings of 16 frames and half of a third.
    for (int i = 0; i < 40; ++i) {
        frames(1);
        peak = std::max(peak, sx(fx));
        // The first frames are left out, so the low comes from the way back down and not from the
        // start of the first rise.
        if (i > 10) low = std::min(low, sx(fx));
    }
    // The offset is added to the rest, not multiplied by it: 2 + 0.1 = 2.1, where scaling would
    // give 2.2.
    EXPECT_NEAR(peak, 2.1f, 1e-5f);
    EXPECT_NEAR(low, 2.0f, 1e-5f);
    EXPECT_TRUE(fx.isExecuting());
    fx.setIsExecuting(false);
    const float stopped = sx(fx);
    frames(5);
    EXPECT_EQ(sx(fx), stopped) << "stops where it stands";
}

TEST_F(EffectsTest, FadeTextBlinksWhiteBetweenOpaqueAndClear) {
    scene->beginBuild();  // the length is read when the blink starts, so it is set first
    engine::SceneObject& o = scene->create("Hint");
    auto& text = o.add<engine::Text>();
    // Starts red, so that a green channel of 1 proves the change to white.
    text.color = {1.0f, 0.0f, 0.0f, 1.0f};
    o.add<FadeText>().effectTime = 0.2f;  // 10 frames a fade
    scene->endBuild();
    float minA = 1.0f, maxAAfterTurn = 0.0f;
    // With 10 frames a fade, the text is clear near frame 10 and opaque again near frame 20.
    // Splitting at 12 keeps the opaque start out of the second maximum, which would otherwise pass
    // without any fade back.
    for (int i = 0; i < 25; ++i) {
        frames(1);
        EXPECT_EQ(text.color.r, 1.0f);
        EXPECT_EQ(text.color.g, 1.0f) << "the text turns white";
        if (i < 12) minA = std::min(minA, text.color.a);
        if (i >= 12) maxAAfterTurn = std::max(maxAAfterTurn, text.color.a);
    }
    EXPECT_EQ(minA, 0.0f) << "fully clear at the turn";
    EXPECT_EQ(maxAAfterTurn, 1.0f) << "fully opaque at the turn back";
    engine::Time::setTimeScale(0.0f);
    const float a = text.color.a;
    frames(3);
    EXPECT_NE(text.color.a, a) << "a hint on a frozen screen keeps blinking";
}

TEST_F(EffectsTest, TrailCopiesFadeOutAndLeftoversGoWithTheTrail) {
    engine::SceneObject& container = scene->create("Sketches");
    container.add<SketchLinesContainer>();
    engine::SceneObject& plane = scene->create("Plane");
    plane.transform().localPosition = {3.0f, 0.0f, 4.0f};
    auto& sprite = plane.add<engine::SpriteRenderer>();
    engine::SceneObject& trailer = scene->create("Trail");
    auto& trail = trailer.add<SketchFadeEffect>();
    trail.sprite = &sprite;
    trail.fadeTimer = 0.5f;
    // A little more than 0.3 s, so that rounding in the summed frame times cannot cost the third
    // copy.
    seconds(0.31f);
    EXPECT_EQ(trail.copiesAlive(), 3u) << "one copy every tenth of a second";
    ASSERT_EQ(container.transform().childCount(), 3u);
    EXPECT_EQ(container.transform().child(0)->position(), Vec3(3.0f, 0.0f, 4.0f));
    // Now 1.11 s in: the first copy, made at about 0.1 s, is about 1.01 s old and so roughly
    // halfway through its fade.
    seconds(0.8f);  // the first copy: 0.5 s unchanged, then part of its one-second fade
    auto* first = container.transform().child(0)->object().get<engine::SpriteRenderer>();
    EXPECT_LT(first->color.a, 1.0f);
    EXPECT_GT(first->color.a, 0.0f);
    seconds(1.0f);
    // After 2.11 s about 21 copies have been made, and each lives 0.5 + 1 = 1.5 s, so some 15
    // remain; without destruction the count would pass 17.
    EXPECT_LT(trail.copiesAlive(), 17u) << "faded copies are destroyed";
    // The copies hang under the container, not under the trail, so switching the trail off has to
    // remove them explicitly.
    trailer.setActive(false);
    frames(1);
    EXPECT_EQ(container.transform().childCount(), 0u) << "no half-faded copy stays behind";
    trailer.setActive(true);
    seconds(0.5f);
    EXPECT_EQ(container.transform().childCount(), 0u) << "the trail does not start again";
}

// Reduced motion: either swing shows its element at rest from its first frame on. The pop-in then counts as
// done, so the effects after it in an element's list still run; the pulse goes on, at rest.
TEST_F(EffectsTest, ReducedMotionShowsEitherSwingAtRestAtOnce) {
    const test::PrefsMemory prefs;  // the settings are stored
    scene->create("Settings").add<GameSettings>().SetReducedMotion(true);
    // A rest other than 1 shows that the element returns to its own scale and not to a fixed one.
    const Vec3 rest{2.0f, 2.0f, 1.0f};
    struct Case {
        const char* name;
        ScaleSwing& fx;
        bool finishes;
    };
    const Case cases[] = {
        {"Enlarge", effect<Enlarge>(1.0f, 0.2f, rest), true},
        {"Pulsate", effect<Pulsate>(1.0f, 0.2f, rest), false},
    };
    frames(1);
    for (const Case& c : cases) {
        start(c.fx);
        for (int i = 0; i < 10; ++i) {
            frames(1);
            EXPECT_EQ(sx(c.fx), 2.0f) << c.name << ", frame " << i;
            EXPECT_EQ(c.fx.transform().localScale.y, 2.0f) << c.name << ", frame " << i;
            EXPECT_FALSE(c.fx.reachedMaxDilatation) << c.name;
            EXPECT_EQ(c.fx.isFinished(), c.finishes) << c.name;
            // The two flags are opposites here: the pop-in is finished and not executing, the
            // pulse executing and not finished.
            EXPECT_NE(c.fx.isExecuting(), c.finishes) << c.name;
        }
    }
}

// Reduced motion: a pulse mid-swing comes to rest and stays, and a blinking text stays readable.
TEST_F(EffectsTest, ReducedMotionStopsThePulseAndTheBlink) {
    const test::PrefsMemory prefs;  // the settings are stored
    auto& settings = scene->create("Settings").add<GameSettings>();
    auto& fx = effect<Pulsate>(1.0f, 0.1f, Vec3{2.0f, 2.0f, 1.0f});
    engine::SceneObject& hint = scene->create("Hint");
    hint.add<engine::RectTransform>();
    auto& text = hint.add<engine::Text>();
    hint.add<FadeText>();
    frames(1);
    start(fx);
    frames(4);
    // Makes sure that the pulse is really mid-swing: four frames add about 4 × 0.02 / √2 ≈ 0.057.
    // Otherwise the checks below would hold without any stop.
    ASSERT_GT(sx(fx), 2.0f);
    settings.SetReducedMotion(true);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_EQ(sx(fx), 2.0f);
        EXPECT_EQ(text.color.a, 1.0f);
    }
    // The pulse is not started again here; its routine kept running at rest and swings on once the
    // setting is off.
    settings.SetReducedMotion(false);
    frames(4);
    EXPECT_GT(sx(fx), 2.0f) << "the pulse takes up again";
}
