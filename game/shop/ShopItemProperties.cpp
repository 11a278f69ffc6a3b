/*
 * Copies the renderer's picture at creation; without a renderer `spriteImage` keeps its value.
 */
#include "game/shop/ShopItemProperties.h"

void ShopItemProperties::onCreate() {
    if (sprite) spriteImage = sprite->picture;
}
