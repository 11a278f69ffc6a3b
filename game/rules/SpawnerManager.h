#pragma once
#include "game/rules/SpawnInPlaneRadius.h"

/// Reaches the scene's three spawners.
class SpawnerManager : public engine::Component {
public:
    engine::Ref<SpawnInPlaneRadius> coinspawner;
    engine::Ref<SpawnInPlaneRadius> missilespawner;
    engine::Ref<SpawnInPlaneRadius> bonusspawner;
    static inline engine::Ref<SpawnerManager> instance;

protected:
    void onCreate() override { instance = engine::Ref<SpawnerManager>(this); }
};
