/*
 * Checks a scene from outside: when component hooks run, how time drives fixed steps and routines,
 * when destruction takes effect, how templates are copied, and what a reload keeps. Tests build
 * objects, step whole frames and compare what the components recorded with what is expected.
 * Recorder writes hook names through the global journal, which the fixture points at its own log
 * for the length of a test, while Counter only counts. Objects are marked as gone at once but
 * released at the end of a frame, so many tests look both before and after a call to frames().
 */
#include "platform/core/Scene.h"

#include <set>
#include <string>
#include <vector>

#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Components are made by the scene and hold no link to the fixture, so they reach its log through
// this pointer. It is null outside a test.
std::vector<std::string>* journal = nullptr;

/// Writes every hook it receives to the journal, prefixed with its label.
class Recorder : public Component {
public:
    std::string label = "r";
    // Copying a template has to treat this reference in one of two ways: one to an object inside
    // the copied hierarchy moves to the copy, one to an object outside stays.
    Ref<SceneObject> friendObject;

protected:
    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFixedStep() override { note("fixed"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onTriggerBegin(SceneObject& other) override { note("trigger:" + other.name); }
};

/// Counts its updates; nothing else.
class Counter : public Component {
public:
    int updates = 0;
    int fixedSteps = 0;

protected:
    void onUpdate() override { ++updates; }
    void onFixedStep() override { ++fixedSteps; }
};

class SceneTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        journal = &log;
    }
    // The journal is unhooked before the base class tears down, so a Recorder hook that runs
    // during that teardown writes nothing.
    void TearDown() override {
        journal = nullptr;
        SceneFixture::TearDown();
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(SceneTest, HooksRunInFrameOrderAndStartPrecedesTheFirstUpdate) {
    SceneObject& o = scene->create("a");
    o.add<Recorder>();
    // Outside a build, add() runs create and enable before it returns; start waits for the first
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r.create", "r.enable"}));
    log.clear();
    frames(2);
    // A default frame of 0.02 s holds exactly one fixed step, so each frame gives fixed, update,
    // late. Start appears once, ahead of the first fixed step as well as the first update.
    EXPECT_EQ(log,
              (std::vector<std::string>{"r.start", "r.fixed", "r.update", "r.late", "r.fixed", "r.update", "r.late"}));
}

TEST_F(SceneTest, BuildDefersHooksUntilFieldsAreSet) {
    // Hooks are held back from here to endBuild(). Without that, onCreate would run inside add()
    // and journal the default label "r" instead of "built".
    scene->beginBuild();
    SceneObject& o = scene->create("a");
    auto& r = o.add<Recorder>();
    r.label = "built";
    EXPECT_TRUE(log.empty());
    scene->endBuild();
    EXPECT_EQ(log, (std::vector<std::string>{"built.create", "built.enable"}));
}

TEST_F(SceneTest, InactiveObjectsGetNothingUntilActivated) {
    SceneObject& parent = scene->create("parent");
    // The parent is switched off before the child exists, so the child is itself active and yet
    // inactive through its parent: its component must not even get onCreate.
    parent.setActive(false);
    SceneObject& child = scene->create("child", &parent);
    child.add<Recorder>();
    frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    // The held-back create comes with the first activation, within the call and without a frame.
    // Switching the parent off again sends disable just as directly.
    EXPECT_EQ(log, (std::vector<std::string>{"r.create", "r.enable"}));
    parent.setActive(false);
    EXPECT_EQ(log.back(), "r.disable");
}

TEST_F(SceneTest, TimeScaleZeroStopsFixedStepsAndScaledWaitsButNotUnscaledOnes) {
    SceneObject& o = scene->create("a");
    auto& counter = o.add<Counter>();
    bool scaledDone = false, unscaledDone = false;
    auto scaled = [&]() -> Routine {
        co_await WaitSeconds{0.1f};
        scaledDone = true;
    };
    auto unscaled = [&]() -> Routine {
        co_await WaitUnscaledSeconds{0.1f};
        unscaledDone = true;
    };
    counter.startRoutine(scaled());
    counter.startRoutine(unscaled());
    // Both routines are already waiting when scaled time stops. Twenty frames of 0.02 s are 0.4 s
    // of unscaled time, well past the 0.1 s that the unscaled wait asks for.
    Time::setTimeScale(0.0f);
    frames(20);
    EXPECT_EQ(counter.fixedSteps, 0);
    EXPECT_GT(counter.updates, 0);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(unscaledDone);
    Time::setTimeScale(1.0f);
    frames(6);
    EXPECT_TRUE(scaledDone);
    // Six frames give six steps: the twenty frames at scale zero left no backlog of fixed steps to
    // catch up on.
    EXPECT_EQ(counter.fixedSteps, 6);
}

TEST_F(SceneTest, FixedStepsFollowScaledTime) {
    auto& counter = scene->create("a").add<Counter>();
    // The first frame also runs a fixed step, so the count is set back to zero before the measured
    // second begins.
    frames(1);  // onStart
    counter.fixedSteps = 0;
    frames(60, 1.0f / 60.0f);  // one second of frames at 60 fps
    // Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s. A frame is shorter
    // than a step, so some frames run none and the remainder must carry over for the sum to come
    // out.
    EXPECT_EQ(counter.fixedSteps, 50);
    Time::setTimeScale(0.5f);
    counter.fixedSteps = 0;
    // A hundred frames of 0.02 s are two seconds, which half speed turns into one scaled second:
    // 50 steps again.
    frames(100, 0.02f);
    EXPECT_EQ(counter.fixedSteps, 50);
}

TEST_F(SceneTest, RoutineWaitsAndTheirTiming) {
    auto& c = scene->create("a").add<Counter>();
    std::vector<std::string> steps;
    auto inner = [&]() -> Routine {
        steps.push_back("inner");
        co_await NextFrame{};
        steps.push_back("inner-done@" + std::to_string(Time::frameCount()));
    };
    auto outer = [&]() -> Routine {
        steps.push_back("first@" + std::to_string(Time::frameCount()));
        // A wait of zero seconds still gives up the turn: the routine goes on in the next frame,
        // not within the same step.
        co_await WaitSeconds{0.0f};
        steps.push_back("zero@" + std::to_string(Time::frameCount()));
        // startRoutine() runs inner up to its first wait before it returns, and the handle it
        // gives back is then awaited. The outer routine goes on in the very frame in which inner
        // ends.
        co_await c.startRoutine(inner());
        steps.push_back("after-inner@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        steps.push_back("eof@" + std::to_string(Time::frameCount()));
        co_await WaitSeconds{0.1f};
        steps.push_back("tenth@" + std::to_string(Time::frameCount()));
    };
    c.startRoutine(outer());
    ASSERT_EQ(steps, (std::vector<std::string>{"first@0"}));  // the first step runs within the call
    frames(10);
    // The start is in frame 0 and the zero wait ends in frame 1, where inner begins. Inner ends in
    // frame 2, and both outer's next step and the end-of-frame wait still fall in frame 2. Five
    // frames of 0.02 s later the last wait ends in frame 7.
    EXPECT_EQ(steps, (std::vector<std::string>{"first@0", "zero@1", "inner", "inner-done@2", "after-inner@2", "eof@2",
                                               "tenth@7"}));
}

TEST_F(SceneTest, RoutinesStopOnDeactivationAndDestructionButNotOnDisablingTheComponent) {
    auto& a = scene->create("a").add<Counter>();
    auto& b = scene->create("b").add<Counter>();
    int ticksA = 0, ticksB = 0;
    // Counts before it waits, so the start itself adds one. The counter is passed as a reference
    // to a local of the test, which outlives the frames stepped here.
    auto tick = [](int& n) -> Routine {
        while (true) {
            ++n;
            co_await NextFrame{};
        }
    };
    a.startRoutine(tick(ticksA));
    b.startRoutine(tick(ticksB));
    frames(3);
    a.setEnabled(false);
    frames(1);
    // One from the start, three from the first frames and one from the frame in which the
    // component was disabled: 1 + 3 + 1 = 5. Disabling has stopped nothing.
    EXPECT_EQ(ticksA, 5);
    a.object().setActive(false);
    scene->destroy(b.object());
    frames(3);
    EXPECT_EQ(ticksA, 5);
    EXPECT_EQ(ticksB, 5);
    a.object().setActive(true);
    frames(2);
    EXPECT_EQ(ticksA, 5);  // a stopped routine does not come back with its object
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameAndStaleRefsReadAbsent) {
    SceneObject& o = scene->create("doomed");
    o.add<Recorder>();
    Ref<SceneObject> ref = o.ref();
    Ref<Recorder> comp = o.getRef<Recorder>();
    frames(1);
    log.clear();
    scene->destroy(o);
    // Both handles read as absent as soon as destroy() returns, the component's as well as the
    // object's, although no last hook has run yet.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_NE(ref.raw(), nullptr);  // memory stays until the end of the frame
    EXPECT_THROW(ref->setActive(false), std::runtime_error);
    frames(1);
    // The log was cleared before destroy(), so this also shows that a marked object gets no fixed
    // step or update in the frame that removes it.
    EXPECT_EQ(log, (std::vector<std::string>{"r.disable", "r.destroy"}));
    EXPECT_EQ(ref.raw(), nullptr);
    // A new object in the same slot is not reached through the old handle.
    SceneObject& fresh = scene->create("fresh");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(fresh.ref());
}

TEST_F(SceneTest, CopyRemapsReferencesInsideTheHierarchyAndKeepsOutsideOnes) {
    SceneObject& outside = scene->create("outside");
    SceneObject& tmpl = scene->createTemplate("plane");
    tmpl.tag = "Player";
    tmpl.layer = 3;
    SceneObject& ring = scene->createTemplate("ring", &tmpl);
    ring.transform().localPosition = {0, 1, 0};
    auto& toChild = tmpl.add<Recorder>();
    toChild.label = "root";
    // The copy must point at its own ring, so this reference has to be remapped; the one to
    // outside below must come through unchanged.
    toChild.friendObject = ring.ref();
    auto& toOutside = ring.add<Recorder>();
    toOutside.label = "ring";
    toOutside.friendObject = outside.ref();
    frames(1);
    EXPECT_TRUE(log.empty()) << "templates get no hooks";

    Ref<SceneObject> copy = scene->copy(tmpl.ref(), {5, 0, 2});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->tag, "Player");
    EXPECT_EQ(copy->layer, 3);
    EXPECT_EQ(copy->transform().position(), Vec3(5, 0, 2));
    ASSERT_EQ(copy->transform().childCount(), 1u);
    SceneObject& ringCopy = copy->transform().child(0)->object();
    // The ring keeps its local offset of (0, 1, 0) under the copied root at (5, 0, 2), which puts
    // it at (5, 1, 2).
    EXPECT_EQ(ringCopy.transform().position(), Vec3(5, 1, 2));
    EXPECT_EQ(copy->get<Recorder>()->friendObject.get(), &ringCopy);
    EXPECT_EQ(ringCopy.get<Recorder>()->friendObject.get(), &outside);
    // The templates themselves were silent, so these entries come from the copies alone, the
    // root's before the child's and already under the copied labels.
    EXPECT_EQ(log, (std::vector<std::string>{"root.create", "root.enable", "ring.create", "ring.enable"}));
}

namespace {
/// Overrides its update in private, out of the engine's sight: it must still be updated.
class PrivateUpdater : public Component {
public:
    int updates = 0;

private:
    void onUpdate() override { ++updates; }
};
}  // namespace

TEST_F(SceneTest, AHookOverriddenOutOfSightStillRuns) {
    auto& updater = scene->create("o").add<PrivateUpdater>();
    frames(3);
    EXPECT_EQ(updater.updates, 3);
}

// A field of copies in one call: each at its pose under the parent, in the order asked for, references to
// itself taken to the copy; nothing wakes before the whole field stands. A template with children is still
// copied whole, and a missing one is left out with a warning.
TEST_F(SceneTest, AFlatFieldOfCopiesStandsInPlaceBeforeItWakes) {
    SceneObject& field = scene->create("field");
    field.transform().localPosition = {10, 0, 0};
    SceneObject& a = scene->createTemplate("a");
    auto& ra = a.add<Recorder>();
    ra.label = "a";
    ra.friendObject = a.ref();
    SceneObject& b = scene->createTemplate("b");
    b.add<Recorder>().label = "b";
    b.add<Counter>();
    SceneObject& c = scene->createTemplate("c");
    scene->createTemplate("child", &c).add<Recorder>().label = "child";
    log.clear();

    // The gap at index 2 and the second use of a are deliberate: a missing source must not shift
    // the poses of those after it, and two copies of one template must stay apart.
    const std::vector<SceneObject*> sources{&a, &b, nullptr, &c, &a};
    // Journalling each call puts the poses and the hooks into one log, which is what lets the test
    // see that the first hook runs only after the last pose was asked for.
    const auto poseOf = [this](std::size_t i, const SceneObject& source) {
        log.push_back("pose" + std::to_string(i) + ":" + source.name);
        Scene::FlatPose pose;
        pose.localPosition = {static_cast<float>(i), 0, 0};
        return pose;
    };
    std::vector<Ref<SceneObject>> copies;
    scene->copyFlat(sources, field, poseOf, copies);

    // Index 2 is never asked for a pose. The template c has no Recorder of its own, so its turn
    // shows only through its child.
    EXPECT_EQ(log,
              (std::vector<std::string>{"pose0:a", "pose1:b", "pose3:c", "pose4:a", "a.create", "a.enable", "b.create",
                                        "b.enable", "child.create", "child.enable", "a.create", "a.enable"}));
    ASSERT_EQ(copies.size(), 4u);
    ASSERT_EQ(field.transform().childCount(), 4u);
    // The parent stands at x = 10 and each copy at its source index: 10 + 0, 10 + 1, 10 + 3, 10 +
    // 4. The skipped index 2 leaves its place at 12 empty.
    const float expectedX[] = {10, 11, 13, 14};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(&field.transform().child(i)->object(), copies[i].get());
        EXPECT_EQ(copies[i]->transform().position(), Vec3(expectedX[i], 0, 0));
    }
    // Both come from the same template, whose reference points at itself; each must now name its
    // own copy, neither the template nor the other one.
    EXPECT_EQ(copies[0]->get<Recorder>()->friendObject.get(), copies[0].get());
    EXPECT_EQ(copies[3]->get<Recorder>()->friendObject.get(), copies[3].get());
    EXPECT_NE(copies[1]->get<Counter>(), nullptr);
    EXPECT_EQ(copies[2]->transform().childCount(), 1u);
    EXPECT_EQ(Log::count("warning: copies of a missing template were asked for and left out: 1"), 1);
    frames(1);
    EXPECT_EQ(copies[1]->get<Counter>()->updates, 1);
}

// Copying a template that is not there is a fault of the program: it stops there where asserts are live,
// and a release build creates nothing and says so.
TEST_F(SceneTest, CopyingATemplateThatIsGoneStopsTheDebugBuildAndCreatesNothingInRelease) {
    SceneObject& tmpl = scene->createTemplate("plane");
    const Ref<SceneObject> gone = tmpl.ref();
    scene->destroy(tmpl);
    // Taken after destroy() and with no frame stepped before the last check, so only an object
    // created by the copy calls could change the number.
    const std::size_t before = scene->objects().size();
#if VERDAX_ASSERTS
    // In this style GoogleTest starts the test program anew for each death test instead of going
    // on in a plain fork, which is the sounder way when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(scene->copy(gone, {0, 0, 0}), "Scene.cpp:[0-9]+: assertion failed: source: a template that does not");
    EXPECT_DEATH(scene->copy(Ref<SceneObject>{}, {0, 0, 0}), "a template that does not exist or was destroyed");
#else
    EXPECT_FALSE(scene->copy(gone, {0, 0, 0}));
    // An empty handle must be treated like a stale one; each of the two calls adds one warning to
    // the count below.
    EXPECT_FALSE(scene->copy(Ref<SceneObject>{}, {0, 0, 0}));
    EXPECT_EQ(Log::count("warning: a missing template was asked to be copied; nothing was created"), 2);
#endif
    EXPECT_EQ(scene->objects().size(), before);
}

// A parent below the transform itself would make a loop that every walk up the hierarchy would follow for
// ever: it stops the debug build and leaves the hierarchy as it was in release.
TEST_F(SceneTest, AParentBelowItselfStopsTheDebugBuildAndChangesNothingInRelease) {
    SceneObject& top = scene->create("top");
    SceneObject& middle = scene->create("middle", &top);
    SceneObject& bottom = scene->create("bottom", &middle);
#if VERDAX_ASSERTS
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(top.transform().setParent(&bottom.transform()), "assertion failed: .*its own descendant");
    // The transform itself is the shortest loop, and the check has to cover it along with true
    // descendants.
    EXPECT_DEATH(top.transform().setParent(&top.transform()), "assertion failed: .*its own descendant");
#else
    Log::startCapture();
    top.transform().setParent(&bottom.transform());
    top.transform().setParent(&top.transform());
    EXPECT_EQ(Log::count("warning: a transform was asked to become a child of itself or of its own descendant; it "
                         "stays put"),
              2);
    Log::stopCapture();
#endif
    // The three checks look at the chain from both ends: top still has no parent, the walk up from
    // bottom still ends at top, and middle still holds its one child.
    EXPECT_EQ(top.transform().parent(), nullptr);
    EXPECT_EQ(&bottom.transform().root(), &top.transform());
    EXPECT_EQ(middle.transform().childCount(), 1u);
}

namespace {
/// A single instance that survives reloads; a later duplicate destroys its own object at once.
class Keeper : public Component {
public:
    // Static, so it outlives any one scene and any one test. The test that uses it clears it at
    // the start and at the end, or a handle from elsewhere could decide which Keeper counts as the
    // first.
    static inline Ref<Keeper> instance;
    int serial = 0;

protected:
    void onCreate() override {
        if (instance) {
            // The duplicate returns without touching instance, so the handle goes on naming the
            // survivor, and it never asks to be kept across reloads.
            scene().destroy(object());
            return;
        }
        instance = Ref<Keeper>(this);
        object().keepAcrossReloads();
    }
};
}  // namespace

TEST_F(SceneTest, ReloadKeepsSurvivorsAndDestroysLateDuplicates) {
    Keeper::instance = {};
    int builds = 0;
    // The scene is replaced by one with a build function, because a reload needs something to run
    // again. The function runs once for load() and once for the reload.
    scene = std::make_unique<Scene>(*context, [&](Scene& s) {
        ++builds;
        // The serial is the number of the build that made the Keeper: 1 for the survivor, 2 for
        // the duplicate. This tells the two apart in the checks below.
        s.create("keeper").add<Keeper>().serial = builds;
        s.create("plain");
    });
    scene->load();
    Ref<Keeper> first = Keeper::instance;
    Ref<SceneObject> plain = scene->find("plain");
    frames(1);
    scene->requestReload();
    EXPECT_TRUE(plain) << "the reload happens after the frame";
    frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(plain);
    EXPECT_TRUE(scene->find("plain"));
    EXPECT_EQ(Keeper::instance, first);
    // Still 1, so the object from the first build was kept rather than replaced by an equal one
    // from the second.
    EXPECT_EQ(Keeper::instance->serial, 1);
    // The duplicate asked for its own destruction in onCreate; one more frame makes sure that it
    // has taken effect before Keepers are counted.
    frames(1);
    EXPECT_EQ(scene->findObjectsOfType<Keeper>().size(), 1u);
    Keeper::instance = {};
}

namespace {
/// Waits a frame at a time for as long as it lives.
class Ticker : public Component {
public:
    // Kept so that others can ask the scene whether the routine still runs. The routine never ends
    // by itself, so "stopped" can only mean that it was stopped from outside.
    RoutineHandle ticking;

protected:
    void onCreate() override { ticking = startRoutine(tick()); }

private:
    Routine tick() {
        while (true) co_await NextFrame{};
    }
};

/// On its last hooks, notes what it sees of another object and its routine, and takes a kept object along.
class Witness : public Component {
public:
    Ref<Ticker> watched;
    RoutineHandle watchedRoutine;
    Ref<SceneObject> takesAlong;

protected:
    void onDisable() override {
        // Reads the mark and the routine's state at the moment of this hook, so the entry tells
        // whether both were already settled for an object whose own last hooks have yet to run.
        journal->push_back(std::string("witness sees ") + (watched ? "the ticker" : "no ticker") + ", its routine " +
                           (scene().routineRunning(watchedRoutine.id) ? "running" : "stopped"));
    }
    // Asks for a further destruction in the middle of the reload's own; the object taken along
    // must still get its last hooks in the same reload.
    void onDestroy() override { scene().destroy(takesAlong); }
};
}  // namespace

// A reload marks everything that goes, and stops its routines, before any last hook runs; the hooks then run
// root by root, a parent before its children; what they destroy in turn (a kept object) goes with the rest.
TEST_F(SceneTest, AReloadRunsTheLastHooksOfEverythingThatGoesAfterMarkingItAll) {
    int builds = 0;
    Ref<SceneObject> kept;
    scene = std::make_unique<Scene>(*context, [&](Scene& s) {
        // The second build makes nothing, so whatever is counted at the end would have to be left
        // over from the first.
        if (++builds > 1) return;
        SceneObject& keeper = s.create("kept");
        keeper.add<Recorder>().label = "kept";
        keeper.keepAcrossReloads();
        kept = keeper.ref();
        SceneObject& a = s.create("a");
        a.add<Recorder>().label = "a";
        auto& witness = a.add<Witness>();
        s.create("a1", &a).add<Recorder>().label = "a1";
        SceneObject& b = s.create("b");
        b.add<Recorder>().label = "b";
        // The ticker sits on a later root than the witness. Were objects marked one by one as
        // their hooks ran, the witness would still find it alive.
        witness.watched = Ref<Ticker>(&b.add<Ticker>());
        witness.takesAlong = kept;
    });
    scene->load();
    auto* witness = scene->findObjectOfType<Witness>();
    ASSERT_NE(witness, nullptr);
    // The handle cannot be copied inside the build function, because the ticker's onCreate, which
    // starts the routine, is held back until the build ends.
    witness->watchedRoutine = witness->watched->ticking;  // started as the build ended
    ASSERT_TRUE(scene->routineRunning(witness->watchedRoutine.id));
    frames(1);
    log.clear();
    scene->requestReload();
    frames(1);
    std::erase_if(log, [](const std::string& entry) {  // the frame's own hooks, before the reload
        return entry.ends_with(".fixed") || entry.ends_with(".update") || entry.ends_with(".late");
    });
    // Each component gets disable and destroy together before the next one on the same object, so
    // the witness speaks after a's Recorder and before the child a1. The kept object was made
    // first but goes last, since only the witness's onDestroy condemned it.
    EXPECT_EQ(log, (std::vector<std::string>{"a.disable", "a.destroy", "witness sees no ticker, its routine stopped",
                                             "a1.disable", "a1.destroy", "b.disable", "b.destroy", "kept.disable",
                                             "kept.destroy"}));
    EXPECT_FALSE(kept);
    EXPECT_EQ(scene->objectCount(), 0u);
}

TEST_F(SceneTest, TriggerContactsReachBothSidesEvenWhenOneDestroysItself) {
    SceneObject& a = scene->create("a");
    SceneObject& b = scene->create("b");
    a.add<Recorder>().label = "a";
    b.add<Recorder>().label = "b";
    frames(1);
    log.clear();
    // The object a is marked but its memory stays until the frame ends, so b can still read its
    // name. The log holds b's entry alone: a gets no trigger hook, and its last hooks wait for a
    // frame that is never stepped here.
    scene->destroy(a);  // a contact reported in the same step as a's own destruction
    scene->dispatchTriggerBegin(b, a);
    EXPECT_EQ(log, (std::vector<std::string>{"b.trigger:a"}));
}

TEST_F(SceneTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void onUpdate() override { throw std::runtime_error("boom"); }
    };
    // Created first, so its update comes before that of "good" in each frame. The count of 3 shows
    // that the exception neither cut the pass short nor ended the frames after it.
    scene->create("bad").add<Thrower>();
    auto& ok = scene->create("good").add<Counter>();
    frames(3);
    EXPECT_EQ(ok.updates, 3);
    EXPECT_TRUE(Log::contains("error: a frame hook of a component on 'bad' failed: boom"));
}

TEST_F(SceneTest, FindByNameTypeAndTag) {
    SceneObject& a = scene->create("alpha");
    a.tag = "Missile";
    a.add<Counter>();
    SceneObject& hidden = scene->create("hidden");
    hidden.add<Counter>();
    hidden.setActive(false);
    scene->createTemplate("alpha-template").add<Counter>();
    EXPECT_EQ(scene->find("alpha").get(), &a);
    EXPECT_FALSE(scene->find("hidden"));
    EXPECT_FALSE(scene->find("alpha-template"));
    // By default only active objects are searched, which leaves alpha alone. Passing true adds the
    // hidden one, but the template stays out even then.
    EXPECT_EQ(scene->findObjectsOfType<Counter>().size(), 1u);
    EXPECT_EQ(scene->findObjectsOfType<Counter>(true).size(), 2u);
    EXPECT_EQ(scene->findWithTag("Missile").size(), 1u);
    // Unlike the default search, all() counts the inactive object too; the template is absent here
    // as well.
    EXPECT_EQ(scene->all<Counter>().size(), 2u);

    // A type is found with those derived from it, in the order they were made whatever their own types.
    struct FastCounter : Counter {};
    auto& fast = scene->create("fast").add<FastCounter>();
    auto& late = scene->create("late").add<Counter>();
    hidden.setActive(true);
    // The derived component stands between the two plain ones, where it was made, so the result is
    // not a list of one type followed by the list of the other.
    EXPECT_EQ(scene->findObjectsOfType<Counter>(),
              (std::vector<Counter*>{a.get<Counter>(), hidden.get<Counter>(), &fast, &late}));
    // No frame follows, so the searches below have to pass over an object that is marked but not
    // yet released.
    scene->destroy(a);
    EXPECT_EQ(scene->findObjectOfType<Counter>(), hidden.get<Counter>()) << "the first made that is still there";
    hidden.setActive(false);
    EXPECT_EQ(scene->findObjectOfType<Counter>(), &fast);
    EXPECT_EQ(scene->findObjectOfType<FastCounter>(), &fast);
    EXPECT_EQ(scene->findObjectsOfType<FastCounter>(), (std::vector<FastCounter*>{&fast}));
}

TEST_F(SceneTest, AComponentAddedDuringABuildToAnOlderObjectWakesWhenTheBuildEnds) {
    SceneObject& older = scene->create("older");
    scene->beginBuild();
    // The object was finished before the build began, but its new component is still held back:
    // the build defers by when a component is added, not by the age of its object.
    older.add<Recorder>().label = "late";
    EXPECT_TRUE(log.empty());
    scene->endBuild();
    EXPECT_EQ(log, (std::vector<std::string>{"late.create", "late.enable"}));
}

TEST_F(SceneTest, ACopyMadeInTheMemoryOfADestroyedOneIsExactlyAFreshCopy) {
    SceneObject& tmpl = scene->createTemplate("missile");
    tmpl.tag = "Missile";
    tmpl.layer = 2;
    tmpl.add<Recorder>().label = "m";
    tmpl.add<Counter>();
    // Inactive in the template, so the new copy's child must be inactive too, even though the
    // first copy's child is switched on before it is destroyed.
    scene->createTemplate("trail", &tmpl).setActive(false);
    int ticks = 0;
    auto tick = [&ticks]() -> Routine {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    };

    Ref<SceneObject> first = scene->copy(tmpl.ref(), {1.0f, 0.0f, 2.0f});
    frames(2);
    // Everything a run changes on an item: fields, tag, layer, the children's state, a routine.
    first->tag = "Changed";
    first->layer = 5;
    first->get<Recorder>()->label = "changed";
    first->transform().child(0)->object().setActive(true);
    first->get<Counter>()->startRoutine(tick());
    // A set, because only the reuse of the four addresses matters and not which part of the new
    // copy gets which block. The addresses are noted while the first copy is still alive.
    const std::set<const void*> firstMemory{first.raw(), &first->transform().child(0)->object(), first->get<Counter>(),
                                            first->get<Recorder>()};
    scene->destroy(first);
    // The memory goes back only when the frame ends; a copy made before this could not take it
    // over.
    frames(1);
    // Read after the destruction has taken effect, so any later rise would mean that the routine
    // was still being resumed.
    const int ticksWhenDestroyed = ticks;
    log.clear();

    Ref<SceneObject> second = scene->copy(tmpl.ref(), {1.0f, 0.0f, 2.0f});
#if !defined(VERDAX_ADDRESS_SANITIZER)
    // Objects and components come from the pool: the new copy takes the memory the last one gave back.
    EXPECT_EQ((std::set<const void*>{second.raw(), &second->transform().child(0)->object(), second->get<Counter>(),
                                     second->get<Recorder>()}),
              firstMemory);
#else
    (void)firstMemory;
#endif
    EXPECT_FALSE(first) << "the old handle does not reach the new copy";
    EXPECT_EQ(second->tag, "Missile");
    EXPECT_EQ(second->layer, 2);
    EXPECT_FALSE(second->transform().child(0)->object().activeSelf());
    // Checked before a frame is stepped: the first copy had counted updates in this same memory,
    // and none of them may show here.
    EXPECT_EQ(second->get<Counter>()->updates, 0);
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"m.create", "m.enable", "m.start", "m.fixed", "m.update", "m.late",
                                             "m.fixed", "m.update", "m.late"}))
        << "its hooks run afresh, under the template's label";
    EXPECT_EQ(second->get<Counter>()->updates, 2);
    EXPECT_EQ(ticks, ticksWhenDestroyed) << "no routine of the old copy runs on in the new one";
}

TEST_F(SceneTest, ACopyWithoutChildrenIsOneBlockWhoseComponentsLiveAndGoWithIt) {
    SceneObject& burst = scene->createTemplate("burst");
    auto& recorder = burst.add<Recorder>();
    recorder.label = "b";
    // The reference to itself lets the test see that remapping also works for a copy made as a
    // single block.
    recorder.friendObject = burst.ref();
    SceneObject& pair = scene->createTemplate("pair");
    // Two components of one type on one object: both have to find room of their own in the same
    // block.
    pair.add<Counter>();
    pair.add<Counter>();
    SceneObject& withChild = scene->createTemplate("missile");
    withChild.add<Counter>();
    scene->createTemplate("trail", &withChild);

    // Only the difference counts, since the scene and the templates have already taken blocks from
    // the pool.
    const std::size_t blocks = BlockPool::taken();
    Ref<SceneObject> copy = scene->copy(burst.ref(), {1.0f, 0.0f, 2.0f});
#if !defined(VERDAX_ADDRESS_SANITIZER)
    EXPECT_EQ(BlockPool::taken() - blocks, 1u) << "the object and its component in one block";
#else
    (void)blocks;
#endif
    EXPECT_EQ(copy->get<Recorder>()->friendObject.get(), copy.raw()) << "references inside it are taken to it";
    Ref<SceneObject> both = scene->copy(pair.ref(), {0.0f, 0.0f, 0.0f});
    for (const Ref<SceneObject>& o : {copy, both}) {
        // A component placed with its object lies after the object's start and within the largest
        // block size of it. Together with placed(), the two comparisons tell it from a component
        // that has a block of its own.
        const auto* start = reinterpret_cast<const char*>(o.raw());
        for (const auto& c : o->components()) {
            EXPECT_TRUE(c->placed());
            EXPECT_GT(reinterpret_cast<const char*>(c.get()), start);
            EXPECT_LT(reinterpret_cast<const char*>(c.get()), start + BlockPool::kLargest);
        }
    }
    Ref<SceneObject> whole = scene->copy(withChild.ref(), {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(whole->components()[0]->placed()) << "a hierarchy's parts keep blocks of their own";

    frames(2);
    EXPECT_EQ(both->get<Counter>()->updates, 2);
    log.clear();
    // Both kinds of copy go in the same frame, those in one block and the one whose parts have
    // separate blocks, so both ways of release are used.
    for (const Ref<SceneObject>& o : {copy, both, whole}) scene->destroy(o);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b.disable", "b.destroy"}));
    EXPECT_FALSE(copy);
    // The three templates are still there, so this count covers the scene's ordinary objects and
    // not its templates.
    EXPECT_EQ(scene->objectCount(), 0u);
}
