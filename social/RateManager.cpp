#include "social/RateManager.h"

#include "platform/services/UrlOpener.h"

void RateManager::onCreate() { instance = engine::Ref<RateManager>(this); }

void RateManager::rateGame() { engine::UrlOpener::open(androidAppStoreUrl); }
