#pragma once
#include "platform/core/Scene.h"
#include "scene/GameSceneParts.h"

/// Builds the shop: the catalogue of planes under their container, the shop camera, the carousel's controller,
/// the shop screen, and the plane's look on the player's plane template.
void buildShop(engine::Scene& scene, GameSceneParts& parts);

class ShopHandler;
/// The shop controller's screen events: the shop screen shown as the shop opens and hidden as it closes.
void bindShopScreen(ShopHandler& shop);
