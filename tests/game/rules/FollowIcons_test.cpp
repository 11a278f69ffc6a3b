/*
 * Checks how entries leave the lists of items in play that FollowIcons keeps: by RemoveElement, or
 * by oldestInPlay when an item vanished on its own. The fixture's place enters each missile in the
 * list.
 */
#include "game/rules/FollowIcons.h"

#include "tests/game/RunFixture.h"

using namespace engine;

namespace {

class FollowIconsTest : public test::RunFixture {};

TEST_F(FollowIconsTest, RemovingSomethingThatIsNotListedChangesNothing) {
    SceneObject& a = place(*missileTemplate, {-40, 0, 0});
    SceneObject& b = place(*missileTemplate, {-30, 0, 0});
    SceneObject& stranger = scene->create("Stranger");
    stranger.add<SpriteRenderer>();
    icons->RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn::missiles, stranger);
    // A listed object named under the wrong type must stay listed too.
    icons->RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn::points, a);
    icons->RemoveElement(static_cast<SpawnInPlaneRadius::ObjectTypeSpawn>(7), a);
    ASSERT_EQ(icons->SpawnedMissile.size(), 2u);
    icons->RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn::missiles, a);
    ASSERT_EQ(icons->SpawnedMissile.size(), 1u);
    // The lists hold an item's representative rather than the item itself, so comparisons go
    // through the same function.
    EXPECT_EQ(icons->SpawnedMissile.front(), FollowIcons::representative(b));
}

// An item destroyed without taking itself off the list gives way to the next oldest at the next look.
TEST_F(FollowIconsTest, TheOldestInPlaySkipsItemsThatLeftWithoutTelling) {
    SceneObject& gone = place(*missileTemplate, {-40, 0, 0});
    SceneObject& next = place(*missileTemplate, {-30, 0, 0});
    // Destroying the object directly bypasses RemoveElement, so its entry stays behind.
    scene->destroy(gone);
    frames(1);
    EXPECT_EQ(FollowIcons::oldestInPlay(icons->SpawnedMissile), FollowIcons::representative(next).get());
    // The lookup itself drops dead entries from the front, so the size is checked after it.
    EXPECT_EQ(icons->SpawnedMissile.size(), 1u);
    scene->destroy(next);
    frames(1);
    EXPECT_EQ(FollowIcons::oldestInPlay(icons->SpawnedMissile), nullptr);
    EXPECT_TRUE(icons->SpawnedMissile.empty());
}

}  // namespace
