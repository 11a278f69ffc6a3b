/*
 * Publishes the component as `instance` and starts the screenshot share on it.
 */
#include "social/ShareManager.h"

#include "social/NativeShare.h"

void ShareManager::onCreate() { instance = engine::Ref<ShareManager>(this); }

void ShareManager::share() { startRoutine(NativeShare::ShareScreenshotWithText(shareMessage)); }
