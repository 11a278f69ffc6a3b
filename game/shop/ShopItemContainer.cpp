/*
 * Publishes the container through `instance` as soon as it is created.
 */
#include "game/shop/ShopItemContainer.h"

void ShopItemContainer::onCreate() { instance = this; }
