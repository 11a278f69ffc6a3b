/*
 * Keeps the current run's score beside lasting records that are loaded on creation and written
 * back as they change. Points flow through one call that raises the run score and lifetime total
 * together, then the high score if it is passed. Coins and the number of games have their own
 * calls, and a reset clears only what belongs to the run.
 */
#include "game/rules/ScoreHandler.h"

#include <limits>

#include "platform/prefs/PrefsStore.h"

using engine::PrefsStore;

namespace {
// Records are 32-bit in the store; a sum that would overflow stays at the limit instead of wrapping.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    // The sum is made in 64 bits, where two 32-bit values cannot overflow: 2147483640 + 10 gives
    // 2147483650, which the next line cuts to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}
}  // namespace

void ScoreHandler::onCreate() {
    instance = engine::Ref<ScoreHandler>(this);
    loadHighScoreFromPrefs();
    loadLifeTimeScoreFromPrefs();
    loadSpecialPointsFromPrefs();
    loadNumberOfGamesFromPrefs();
}

void ScoreHandler::increaseScore(std::int32_t valueToAdd) {
    score = saturatingAdd(score, valueToAdd);
    lifetimeScore = saturatingAdd(lifetimeScore, valueToAdd);
    saveLifeTimeScoreToPrefs();
    if (score <= highScore) return;
    // Listeners run before highScore is updated, so during the call the field still holds the old
    // record. With a record of 50, going from 45 to 55 raises the event with 55; going on to 65
    // only moves the record.
    if (!highscoreScoredInThisSession) OnScoredHighscore.invoke(score);
    highScore = score;
    highscoreScoredInThisSession = true;
    saveHighScoreToPrefs();
}

void ScoreHandler::increaseSpecialPoints(std::int32_t valueToAdd) {
    specialPoints = saturatingAdd(specialPoints, valueToAdd);
    saveSpecialPointsToPrefs();
}

void ScoreHandler::removeSpecialPoints(std::int32_t specialPointsToRemove) {
    specialPoints = saturatingAdd(specialPoints, -specialPointsToRemove);
    saveSpecialPointsToPrefs();
}

void ScoreHandler::increaseSecondaryScore(std::int32_t valueToAdd) {
    // Not written to the store, unlike the lifetime total.
    secondaryScore = saturatingAdd(secondaryScore, valueToAdd);
}

void ScoreHandler::incrementNumberOfGames() {
    numberOfGames = saturatingAdd(numberOfGames, 1);
    PrefsStore::setInt(numberOfGamesPrefsName, numberOfGames);
}

void ScoreHandler::reset() {
    highscoreScoredInThisSession = false;
    score = 0;
    secondaryScore = 0;
}

void ScoreHandler::loadHighScoreFromPrefs() { highScore = PrefsStore::getCount(highScorePrefsName); }
void ScoreHandler::loadLifeTimeScoreFromPrefs() { lifetimeScore = PrefsStore::getCount(lifeTimeScorePrefsName); }
void ScoreHandler::loadSpecialPointsFromPrefs() { specialPoints = PrefsStore::getCount(specialPointsPrefsName); }
void ScoreHandler::loadNumberOfGamesFromPrefs() { numberOfGames = PrefsStore::getCount(numberOfGamesPrefsName); }
void ScoreHandler::saveHighScoreToPrefs() { PrefsStore::setInt(highScorePrefsName, highScore); }
void ScoreHandler::saveLifeTimeScoreToPrefs() { PrefsStore::setInt(lifeTimeScorePrefsName, lifetimeScore); }
void ScoreHandler::saveSpecialPointsToPrefs() { PrefsStore::setInt(specialPointsPrefsName, specialPoints); }
