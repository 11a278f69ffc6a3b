/*
 * Turns the state of the preferences store into messages for the player: afterFrame reports
 * changes only, while lostAtEnd reads the store afresh and ignores what afterFrame remembered.
 */
#include "app/UnsavedRecords.h"

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/prefs/PrefsStore.h"
#include "screens/Toast.h"

namespace {

constexpr const char* kInMemory = ":memory:";

bool failingNow() { return engine::PrefsStore::path() == kInMemory || engine::PrefsStore::writesFailing(); }

}  // namespace

void UnsavedRecords::afterFrame() {
    const bool failing = failingNow();
    // failing_ starts false, so a store that fails from the outset gives a toast after the first
    // frame and a healthy one gives none.
    if (failing == failing_) return;
    failing_ = failing;
    // The log has said why; the player, who may never read it, is told what it means.
    Toast::show(failing ? "Records cannot be saved: the data folder refuses them" : "Records are saved again");
}

bool UnsavedRecords::lostAtEnd() {
    // Tested first because records in memory are lost whatever writesFailing says, and there is no
    // file path to name in the message.
    if (engine::PrefsStore::path() == kInMemory) {
        engine::Log::error("the records of this session were kept in memory only and are lost",
                           engine::Log::Audience::player);
        return true;
    }
    if (!engine::PrefsStore::writesFailing()) return false;
    engine::Log::error("the records of this session could not be saved to " +
                           engine::quoted(engine::PrefsStore::path(), engine::kWholePath),
                       engine::Log::Audience::player);
    return true;
}
