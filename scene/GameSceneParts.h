#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

class SteeringWheel;

/// References that the scene's builders hand on to the builders that follow them.
struct GameSceneParts {
    engine::Ref<engine::SceneObject> managers;  ///< the object of the run's managers
    // Screens: the screen manager's object, screens and the buttons whose actions other builders bind.
    engine::Ref<engine::SceneObject> screens;
    engine::Ref<engine::SceneObject> inGameScreen;
    engine::Ref<engine::SceneObject> tutorialScreen;
    engine::Ref<engine::Button> mainMenuPlayButton;
    engine::Ref<engine::Button> mainMenuShopButton;
    engine::Ref<engine::Button> mainMenuRateButton;
    engine::Ref<engine::Button> mainMenuSettingsButton;  ///< the settings bind these three
    engine::Ref<engine::Button> mainMenuQuitButton;
    engine::Ref<engine::Button> pauseSettingsButton;
    engine::Ref<engine::Button> gameOverPlayButton;
    engine::Ref<engine::Button> gameOverCoinButton;
    engine::Ref<engine::Button> gameOverShopButton;
    engine::Ref<engine::Button> gameOverLeaderboardButton;
    engine::Ref<engine::Button> gameOverShareButton;
    engine::Ref<engine::Button> gameOverLikeButton;
    engine::Ref<engine::Button> oneMoreChanceVideoButton;
    // Shop: the row of planes, its camera and the shop screen.
    engine::Ref<engine::SceneObject> shopItems;
    engine::Ref<engine::SceneObject> shopCamera;
    engine::Ref<engine::SceneObject> shopScreen;
    engine::Ref<engine::SceneObject> adManager;  ///< the ad manager's object (manager, AdMob, dispatcher)
    // The run: the plane's template and its picture (the shop restyles it), the game camera, the run's
    // interface overlay and the steering wheel on it.
    engine::Ref<engine::SceneObject> planeTemplate;
    engine::Ref<engine::SpriteRenderer> planeSprite;
    engine::Ref<engine::Camera> gameCamera;
    engine::Ref<engine::SceneObject> runCanvas;
    engine::Ref<engine::SceneObject> wheelObject;
    engine::Ref<SteeringWheel> wheel;
};
