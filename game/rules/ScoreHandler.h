#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

/// The run's score and the player's lasting records, each written to the store the moment it changes.
class ScoreHandler : public engine::Component {
public:
    using IntEvent = engine::IntEvent;

    std::int32_t score = 0;           ///< score of the current run
    std::int32_t secondaryScore = 0;  ///< a second per-run counter, cleared with the score
    std::int32_t lifetimeScore = 0;
    std::int32_t highScore = 0;
    std::int32_t specialPoints = 0;  ///< coins owned
    std::int32_t numberOfGames = 0;
    const std::string highScorePrefsName = "HIGHSCORE";
    const std::string specialPointsPrefsName = "SPECIALPOINTS";
    const std::string numberOfGamesPrefsName = "NUMBEROFGAMES";
    const std::string lifeTimeScorePrefsName = "LIFETIMESCORE";
    bool highscoreScoredInThisSession = false;
    IntEvent OnScoredHighscore;  ///< told the new high score, once per run

    static inline engine::Ref<ScoreHandler> instance;

    void increaseScore(std::int32_t valueToAdd);
    void increaseSpecialPoints(std::int32_t valueToAdd);
    void removeSpecialPoints(std::int32_t specialPointsToRemove);
    void increaseSecondaryScore(std::int32_t valueToAdd);
    void incrementNumberOfGames();
    void reset();
    void loadHighScoreFromPrefs();
    void loadLifeTimeScoreFromPrefs();
    void loadSpecialPointsFromPrefs();
    void loadNumberOfGamesFromPrefs();
    void saveHighScoreToPrefs();
    void saveLifeTimeScoreToPrefs();
    void saveSpecialPointsToPrefs();

protected:
    void onCreate() override;
};
