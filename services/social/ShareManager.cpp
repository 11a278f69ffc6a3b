/*
 * Publishes the component as `instance` and runs the screenshot share as its routine.
 */
#include "services/social/ShareManager.h"

#include "services/social/NativeShare.h"

void ShareManager::onCreate() { instance = engine::Ref<ShareManager>(this); }

void ShareManager::share() { startRoutine(NativeShare::ShareScreenshotWithText(shareMessage)); }
