/*
 * Checks when a player is offered the easier level after a row of short runs, and how the level of
 * a run follows from the stored setting and the number of earlier runs. The offer is tested first
 * as a plain function of its three inputs, then through the preference store, where recorded runs,
 * the offered mark and the chosen level act together. A level takes effect when readAtRunStart is
 * called, so the order of storing and reading matters throughout.
 */
#include "game/settings/RelaxedOffer.h"

#include <gtest/gtest.h>

#include "game/settings/Difficulty.h"
#include "platform/core/Context.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/PrefsMemory.h"

using engine::PrefsStore;

TEST(RelaxedOffer, IsDueAfterThreeShortRunsInARowOnClassicAndOnlyOnce) {
    struct Case {
        int streak;
        bool offered;
        bool classic;
        bool due;
    };
    // A streak of 7 is still due, so three is a threshold and not an exact match.
    const Case cases[] = {
        {2, false, true, false},                                                   // two are not enough
        {3, false, true, true},   {7, false, true, true}, {3, true, true, false},  // asked once already
        {3, false, false, false},                                                  // already Relaxed: nothing to offer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "streak " << c.streak << " offered " << c.offered);
        EXPECT_EQ(RelaxedOffer::due(c.streak, c.offered, c.classic), c.due);
    }
}

TEST(RelaxedOffer, ALongRunEndsTheStreakAndTheStoreKeepsBothAcrossLaunches) {
    engine::Context context;
    test::PrefsMemory prefs;
    // 4.0 and 9.9 bring the streak to two and 10.0 puts it back to zero, so 3.0 and 2.0 make two
    // again and 1.5 makes three. Had 10.0 counted as short, the first dueNow would already be
    // true.
    RelaxedOffer::recordRun(4.0f);
    RelaxedOffer::recordRun(9.9f);
    RelaxedOffer::recordRun(10.0f);  // ten seconds is not short: the streak starts again
    RelaxedOffer::recordRun(3.0f);
    RelaxedOffer::recordRun(2.0f);
    EXPECT_FALSE(RelaxedOffer::dueNow());
    RelaxedOffer::recordRun(1.5f);
    EXPECT_EQ(PrefsStore::getInt(RelaxedOffer::kStreakKey), 3);
    EXPECT_TRUE(RelaxedOffer::dueNow());

    RelaxedOffer::markOffered();
    RelaxedOffer::recordRun(1.0f);
    EXPECT_FALSE(RelaxedOffer::dueNow()) << "asked once, never again";

    // With the mark still set the last check would pass whatever the level; clearing it leaves the
    // level to refuse the offer. No run starts in between, so dueNow has to look at the stored
    // setting.
    PrefsStore::setInt(RelaxedOffer::kOfferedKey, 0);
    Difficulty::store(Difficulty::Level::Relaxed);
    EXPECT_FALSE(RelaxedOffer::dueNow()) << "a player on Relaxed is not offered it";
}

TEST(Difficulty, ClassicIsTodaysGameAndAnUnknownSettingPlaysClassic) {
    engine::Context context;
    test::PrefsMemory prefs;
    // The key has to exist: without it, a player with no earlier runs would get FirstFlights
    // instead of Classic.
    PrefsStore::setInt(Difficulty::kSettingKey, 0);
    EXPECT_EQ(Difficulty::readAtRunStart(0).level, Difficulty::Level::Classic) << "chosen, from the first run";
    EXPECT_EQ(Difficulty::current().firstMissileSeconds, 0.0f);
    EXPECT_EQ(Difficulty::current().missileForceScale, 1.0f);
    EXPECT_EQ(Difficulty::current().at(100.0f).missileForceScale, 1.0f);

    Difficulty::store(Difficulty::Level::Relaxed);
    EXPECT_EQ(Difficulty::current().level, Difficulty::Level::Classic) << "read only as a run starts";
    const Difficulty& relaxed = Difficulty::readAtRunStart(0);
    EXPECT_EQ(relaxed.level, Difficulty::Level::Relaxed);
    EXPECT_GT(relaxed.firstMissileSeconds, 0.0f);
    EXPECT_LT(relaxed.missileForceScale, 1.0f);
    // Ten minutes in, Relaxed is as gentle as at the start, unlike FirstFlights, whose easing
    // ends.
    EXPECT_EQ(relaxed.at(600.0f).missileForceScale, relaxed.missileForceScale) << "the whole run";

    // 7 matches no level, but the key is present, so the result is Classic and not FirstFlights,
    // even with no runs before.
    PrefsStore::setInt(Difficulty::kSettingKey, 7);
    EXPECT_EQ(Difficulty::readAtRunStart(0).level, Difficulty::Level::Classic);
}

TEST(Difficulty, APlayerWhoNeverChoseFliesTheFirstThreeRunsGentlyForTheirFirstMinute) {
    engine::Context context;
    test::PrefsMemory prefs;
    struct Case {
        int runsBefore;
        Difficulty::Level plays;
    };
    for (const Case c : {Case{0, Difficulty::Level::FirstFlights}, Case{2, Difficulty::Level::FirstFlights},
                         Case{3, Difficulty::Level::Classic}, Case{40, Difficulty::Level::Classic}}) {
        SCOPED_TRACE(c.runsBefore);
        EXPECT_EQ(Difficulty::readAtRunStart(c.runsBefore).level, c.plays);
    }
    EXPECT_FALSE(PrefsStore::hasKey(Difficulty::kSettingKey)) << "nothing is chosen for the player";
    EXPECT_EQ(Difficulty::stored(), Difficulty::Level::Classic) << "the setting reads as its default";

    const Difficulty gentle = Difficulty::readAtRunStart(0);
    EXPECT_GE(gentle.firstMissileSeconds, 8.0f);
    for (float scale : {gentle.missileForceScale, gentle.missileTopSpeedScale, gentle.missileSteeringScale})
        EXPECT_LT(scale, 1.0f);
    EXPECT_GT(gentle.missilePeriodScale, 1.0f);
    // Past the first minute a run goes on at Classic's pace, so it still ends.
    const Difficulty later = gentle.at(gentle.gentleSeconds);
    // Only the scales change with time; the level keeps its name.
    EXPECT_EQ(later.level, Difficulty::Level::FirstFlights);
    for (float scale :
         {later.missileForceScale, later.missileTopSpeedScale, later.missileSteeringScale, later.missilePeriodScale})
        EXPECT_EQ(scale, 1.0f);
    // A tenth of a second before the limit the easing is still complete, so it ends in one step
    // and does not fade out.
    EXPECT_EQ(gentle.at(gentle.gentleSeconds - 0.1f).missileForceScale, gentle.missileForceScale);
}
