// The store's commit and its retry policy: writes the file refuses wait in memory and are tried again once
// a second, with a log line when the trouble starts, once a minute while it lasts and when it ends.
#include <fmt/format.h>

#include <chrono>
#include <mutex>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/PrefsStoreInternals.h"

namespace engine {
namespace prefs {
namespace {

// While the file refuses writes (read-only, full disk), the frame loop tries again this often, and the log
// says so at most this often.
constexpr auto retryInterval = std::chrono::seconds(1);
constexpr auto complaintInterval = std::chrono::minutes(1);

}  // namespace

bool commitLocked(Store& s) {
    if (s.pending.empty()) return true;
    if (s.depth > 0) return true;  // a purchase in progress reaches the file whole, when it ends
    if (!s.db || !s.begin) return false;
    const auto now = std::chrono::steady_clock::now();
    s.lastAttempt = now;
    std::string why;
    const std::size_t changes = s.pending.size();
    if (writePending(s, why)) {
        s.pending.clear();
        if (s.failing)
            Log::info(fmt::format("prefs: {} takes writes again; {} changes kept in memory are stored",
                                  quoted(s.path, kWholePath), changes),
                      Log::Audience::player);
        s.failing = false;
        return true;
    }
    // One line when the trouble starts, then one a minute while it lasts; the values stay in memory.
    if (!s.failing) {
        Log::error(fmt::format("prefs: cannot write to {}: {}; {} changes are kept in memory until it can be written",
                               quoted(s.path, kWholePath), why, changes),
                   Log::Audience::player);
        s.lastComplaint = now;
    } else if (now - s.lastComplaint >= complaintInterval) {
        Log::error(fmt::format("prefs: still cannot write to {}: {}; {} changes are kept in memory",
                               quoted(s.path, kWholePath), why, changes),
                   Log::Audience::player);
        s.lastComplaint = now;
    }
    s.failing = true;
    return false;
}

}  // namespace prefs

bool PrefsStore::commit() {
    prefs::Store& s = prefs::store();
    std::lock_guard lock(s.mutex);
    return prefs::commitLocked(s);
}

void PrefsStore::endFrame() {
    prefs::Store& s = prefs::store();
    std::lock_guard lock(s.mutex);
    if (s.failing && std::chrono::steady_clock::now() - s.lastAttempt < prefs::retryInterval) return;
    prefs::commitLocked(s);
}

bool PrefsStore::writesFailing() {
    prefs::Store& s = prefs::store();
    std::lock_guard lock(s.mutex);
    return s.failing;
}

}  // namespace engine
