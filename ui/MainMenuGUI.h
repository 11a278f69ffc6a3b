#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

/// The main menu: shows the high score and the number of games played, and starts a run.
class MainMenuGUI : public engine::Component {
public:
    static inline engine::Ref<MainMenuGUI> instance;
    engine::Ref<engine::Text> highscoreText;
    engine::Ref<engine::Text> gamesPlayedText;
    std::string originalHighScoreText;    ///< the label `highscoreText` holds in the scene
    std::string originalGamesPlayedText;  ///< the label `gamesPlayedText` holds in the scene

    void OnPlayButtonClick();
    void OnShopButtonClick();
    void OnRateButtonClick();

protected:
    void onCreate() override;
    void onUpdate() override;
};
