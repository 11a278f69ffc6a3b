#pragma once
#include "platform/core/Scene.h"

/// A small scene that shows what the engine draws and hears (`--demo`): a scrolling ground, clouds, planes
/// and missiles turning, puffs of smoke, a title and a button that sets off an explosion.
void buildDemoScene(engine::Scene& scene);
