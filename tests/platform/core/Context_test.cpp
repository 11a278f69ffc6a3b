#include "platform/core/Context.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {
int startOvers = 0;
const Context::StartOver countStartOvers{[] { ++startOvers; }};
}  // namespace

TEST(Context, ANewContextStartsFromNothingAndTheOuterOneComesBackAfterIt) {
    Context outer;
    Time::setTimeScale(0.0f);
    Time::beginFrame(0.1f);
    const int before = startOvers;
    {
        Context inner;
        EXPECT_EQ(startOvers, before + 1) << "the game's process-wide values start over with it";
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(Time::frameCount(), 0u);
        EXPECT_EQ(&Context::current(), &inner);
    }
    EXPECT_EQ(&Context::current(), &outer);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 1u);
}

TEST(Context, AReferenceKeptFromAnEarlierContextNeverNamesALaterObject) {
    Ref<SceneObject> kept;  // as a single instance left by the last scene would be
    {
        Context first;
        Scene scene(first);
        kept = scene.create("first").ref();
        ASSERT_TRUE(kept);
    }
    Context second;
    Scene scene(second);
    SceneObject& later = scene.create("later");  // the same slot of a fresh table
    EXPECT_EQ(later.handle().index, kept.handle().index);
    EXPECT_FALSE(kept);
}

// A reference carried into another context while its own still lives is a fault of the program: it stops
// there where asserts are live, and a release build reads it as absent.
TEST(Context, AReferenceUsedWhileAnotherContextIsCurrentStopsTheDebugBuildAndReadsAbsentInRelease) {
    Context outer;
    Scene scene(outer);
    const Ref<SceneObject> ref = scene.create("outer").ref();
    {
        Context inner;
#if VERDAX_ASSERTS
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(static_cast<void>(ref.get()), "Ref.cpp:[0-9]+: assertion failed: .*another engine context");
#else
        EXPECT_FALSE(ref);
#endif
    }
    EXPECT_TRUE(ref) << "back in its own context it is found again";
}
