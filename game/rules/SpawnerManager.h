#pragma once
#include "game/rules/SpawnInPlaneRadius.h"

/// The scene's three spawners (coins, missiles, bonuses), reached through its single instance.
class SpawnerManager : public engine::Component {
public:
    engine::Ref<SpawnInPlaneRadius> coinspawner;
    engine::Ref<SpawnInPlaneRadius> missilespawner;
    engine::Ref<SpawnInPlaneRadius> bonusspawner;
    static inline engine::Ref<SpawnerManager> instance;

protected:
    void onCreate() override { instance = engine::Ref<SpawnerManager>(this); }
};
