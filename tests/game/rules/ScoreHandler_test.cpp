/*
 * Checks how scores, coins and the number of games move between the handler's fields and the
 * preference store. Records are read when the handler is created, so a test that needs stored
 * values writes them first and only then builds it. After that, each change is compared both in
 * the field and in the store. The helper also collects the values passed to the high-score event.
 */
#include "game/rules/ScoreHandler.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/support/PrefsMemory.h"
#include "tests/support/SceneFixture.h"

using engine::PrefsStore;

namespace {
class ScoreHandlerTest : public test::SceneFixture {
protected:
    ScoreHandler& makeHandler() {
        // The build bracket lets the listener be attached before the component's hooks run, so an
        // event raised from there would be recorded too.
        scene->beginBuild();
        auto& h = scene->create("score").add<ScoreHandler>();
        h.OnScoredHighscore.listeners.push_back([this](std::int32_t v) { raised.push_back(v); });
        scene->endBuild();
        return h;
    }
    test::PrefsMemory prefs;
    std::vector<std::int32_t> raised;
};
}  // namespace

TEST_F(ScoreHandlerTest, ReadsTheRecordsWhenCreated) {
    PrefsStore::setInt("HIGHSCORE", 40);
    PrefsStore::setInt("LIFETIMESCORE", 400);
    PrefsStore::setInt("SPECIALPOINTS", 7);
    PrefsStore::setInt("NUMBEROFGAMES", 3);
    ScoreHandler& h = makeHandler();
    EXPECT_EQ(ScoreHandler::instance.get(), &h);
    EXPECT_EQ(h.highScore, 40);
    EXPECT_EQ(h.lifetimeScore, 400);
    EXPECT_EQ(h.specialPoints, 7);
    EXPECT_EQ(h.numberOfGames, 3);
}

// A hand-edited or damaged store may hold a negative count; the run must not start in debt.
TEST_F(ScoreHandlerTest, NegativeRecordsInTheStoreReadAsZeroWithOneWarningEach) {
    engine::Log::setQuiet(true);
    engine::Log::startCapture();
    const char* keys[] = {"HIGHSCORE", "LIFETIMESCORE", "SPECIALPOINTS", "NUMBEROFGAMES"};
    for (const char* key : keys) PrefsStore::setInt(key, -40);
    // All four rows hold -40 by now, so creating the handler is what produces the warnings.
    ScoreHandler& h = makeHandler();
    EXPECT_EQ(h.highScore, 0);
    EXPECT_EQ(h.lifetimeScore, 0);
    EXPECT_EQ(h.specialPoints, 0);
    EXPECT_EQ(h.numberOfGames, 0);
    h.loadSpecialPointsFromPrefs();  // read again: no second warning
    for (const char* key : keys) {
        // A line counts if it starts with the warning prefix and contains the key in quotes; the
        // quotes keep a key from matching as part of a longer word.
        int lines = 0;
        for (const std::string& line : engine::Log::captured())
            lines += line.rfind("warning: ", 0) == 0 && line.find(std::string("\"") + key + "\"") != std::string::npos;
        EXPECT_EQ(lines, 1) << key;
        EXPECT_EQ(PrefsStore::getInt(key), -40) << "the stored row is left as it is until the game writes it";
    }
    h.increaseScore(5);
    // The record was read as 0, not -40, so a score of 5 beats it and replaces the damaged row.
    EXPECT_EQ(PrefsStore::getInt("HIGHSCORE"), 5);
    engine::Log::stopCapture();
    engine::Log::setQuiet(false);
}

TEST_F(ScoreHandlerTest, TheHighScoreEventIsRaisedOncePerRunAndTheRecordFollowsTheScore) {
    ScoreHandler& h = makeHandler();
    h.increaseScore(5);  // a fresh install: the first score beats 0
    h.increaseScore(10);
    // The second increase also lifts the record, from 5 to 15, but the event has already been
    // raised in this run.
    EXPECT_EQ(raised, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(h.highScore, 15);
    EXPECT_EQ(PrefsStore::getInt("HIGHSCORE"), 15);
    EXPECT_EQ(PrefsStore::getInt("LIFETIMESCORE"), 15);

    h.reset();  // the next run must pass 15 before it raises again
    h.increaseScore(15);
    EXPECT_EQ(raised.size(), 1u) << "equalling the high score is not beating it";
    EXPECT_EQ(PrefsStore::getInt("HIGHSCORE"), 15);
    h.increaseScore(5);
    // The event carries the score that broke the record: 15 + 5 = 20.
    EXPECT_EQ(raised, (std::vector<std::int32_t>{5, 20}));
    // The lifetime total survives the reset: 15 from the first run and 20 from the second.
    EXPECT_EQ(PrefsStore::getInt("LIFETIMESCORE"), 35);
}

TEST_F(ScoreHandlerTest, CoinsAndGamesAreStoredTheMomentTheyChange) {
    ScoreHandler& h = makeHandler();
    h.increaseSpecialPoints(3);
    EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), 3);
    h.removeSpecialPoints(5);  // no balance check here: the caller makes sure
    // 3 - 5 = -2 is kept and stored as it is; only reading from the store turns a negative value
    // into 0.
    EXPECT_EQ(h.specialPoints, -2);
    EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), -2);
    h.incrementNumberOfGames();
    EXPECT_EQ(PrefsStore::getInt("NUMBEROFGAMES"), 1);
    h.increaseSecondaryScore(4);
    EXPECT_EQ(h.secondaryScore, 4);
    // The secondary score lives in the field alone, and no row appears under this key.
    EXPECT_FALSE(PrefsStore::hasKey("SECONDARYSCORE"));
}

TEST_F(ScoreHandlerTest, RecordsSaturateInsteadOfWrappingAround) {
    // This is 7 below the largest 32-bit signed integer, so adding 10 would overflow; the total
    // has to stop at the limit, in the field and in the store.
    PrefsStore::setInt("LIFETIMESCORE", 2147483640);
    ScoreHandler& h = makeHandler();
    h.increaseScore(10);
    EXPECT_EQ(h.lifetimeScore, 2147483647);
    EXPECT_EQ(PrefsStore::getInt("LIFETIMESCORE"), 2147483647);
}
