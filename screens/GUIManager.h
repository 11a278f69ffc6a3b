#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

class TutorialGUI;
class PauseGUI;
class GameOverGUI;
class MainMenuGUI;
class OneMoreChanceGUI;
class InGameGUI;
class ShopGUI;

/// The screen manager: shows and hides the screens. A screen is shown by activating its object and hidden by
/// deactivating it.
class GUIManager : public engine::Component {
public:
    static inline engine::Ref<GUIManager> instance;
    engine::Ref<TutorialGUI> tutorialGUI;
    engine::Ref<PauseGUI> pauseGUI;
    engine::Ref<ShopGUI> shopGUI;  ///< shown and hidden by the shop's controller
    engine::Ref<GameOverGUI> gameOverGUI;
    engine::Ref<MainMenuGUI> mainMenuGUI;
    engine::Ref<OneMoreChanceGUI> oneMoreChanceGUI;
    engine::Ref<InGameGUI> inGameGUI;

    void ShowInGameGUI();
    void ShowGameOverGUI();
    void HideGameOverGUI();
    void ShowTutorialGUI();
    void HideTutorialGUI();
    void ShowPauseGUI();
    void ShowOneMoreChanceGUI();
    void HideOneMoreChanceGUI();
    void ShowShopGUI();
    void ShowMainMenuGUI();

    /// The pause or the tutorial screen is open: the game is frozen for one of them.
    bool freezingScreenOpen() const;
    /// Name of the screen the player looks at: the topmost active one ("none" when none is).
    std::string activeScreen() const;
    /// Every screen open now, topmost first, in the names of `activeScreen`.
    std::vector<std::string> openScreens() const;

protected:
    void onCreate() override;
};

/// Activates a screen's object; a screen whose timed removal is still waiting is shown again through its
/// canvas, so that the removal cannot hide it afterwards.
void showScreen(engine::SceneObject& screen);
