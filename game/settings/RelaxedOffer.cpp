/*
 * Keeps a streak of short runs and an "asked" flag in the store and derives from them whether the
 * offer is due. recordRun() has to come before dueNow() for the latest run to count.
 */
#include "game/settings/RelaxedOffer.h"

#include "game/settings/Difficulty.h"
#include "platform/prefs/PrefsStore.h"

bool RelaxedOffer::due(std::int32_t shortRunsInARow, bool alreadyOffered, bool classic) {
    return classic && !alreadyOffered && shortRunsInARow >= kRunsInARow;
}

void RelaxedOffer::recordRun(float seconds) {
    const std::int32_t streak = engine::PrefsStore::getCount(kStreakKey);
    // Runs of 4, 9.9 and 10 seconds take an empty streak to 1, 2 and back to 0.
    engine::PrefsStore::setInt(kStreakKey, seconds < kShortRunSeconds ? streak + 1 : 0);
}

bool RelaxedOffer::dueNow() {
    return due(engine::PrefsStore::getCount(kStreakKey), engine::PrefsStore::getInt(kOfferedKey, 0) != 0,
               Difficulty::stored() == Difficulty::Level::Classic);
}

void RelaxedOffer::markOffered() { engine::PrefsStore::setInt(kOfferedKey, 1); }
