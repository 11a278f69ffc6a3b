#include "scene/GameScene.h"

void buildGameScene(engine::Scene& scene) { (void)scene; }
