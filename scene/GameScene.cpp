/*
 * Assembles the game's scene by running its builders in turn, with one GameSceneParts passed along
 * to all of them. The managers come first because buildRun fetches them through parts.managers to
 * attach what it makes.
 */
#include "scene/GameScene.h"

#include "game/helpers/Util.h"
#include "game/rules/GameEventsCollection.h"
#include "game/rules/PlayerManager.h"
#include "game/rules/ScoreHandler.h"
#include "game/rules/Timer.h"
#include "game/rules/VerdaxGameManager.h"
#include "scene/RunScene.h"
#include "scene/ScreensScene.h"
#include "scene/ServicesScene.h"
#include "scene/SettingsScene.h"
#include "scene/ShopScene.h"

void buildRunCore(engine::Scene& scene, GameSceneParts& parts) {
    engine::SceneObject& managers = scene.create("Managers");
    parts.managers = managers.ref();
    managers.add<ScoreHandler>();
    auto& gm = managers.add<VerdaxGameManager>();
    managers.add<GameEventsCollection>();  // before the plane is made: its flight model looks for it
    managers.add<PlayerManager>();
    gm.timer = engine::Ref<Timer>(managers.add<Timer>());
    managers.add<Util>();
}

void buildGameScene(engine::Scene& scene) {
    GameSceneParts parts;
    buildRunCore(scene, parts);
    buildRun(scene, parts);
    buildScreens(scene, parts);
    // Has to follow both builders: it finds the arrows that buildRun made and takes the HUD from
    // parts.inGameScreen, which buildRun does not set.
    bindEdgeArrowCovers(scene, parts);
    buildSettings(scene, parts);
    buildShop(scene, parts);
    buildServices(scene, parts);
}
