/*
 * Answers with the folder that was set, else derives one from the preferences store's path.
 */
#include "platform/services/DataFolder.h"

#include <filesystem>
#include <mutex>

#include "platform/core/Context.h"
#include "platform/prefs/PrefsStore.h"

namespace engine {
namespace {
struct Folder {
    std::mutex mutex;
    std::string path;
};
Folder& chosen() { return Context::current().part<Folder>(); }
}  // namespace

void DataFolder::set(const std::string& path) {
    Folder& f = chosen();
    std::lock_guard lock(f.mutex);
    f.path = path;
}

std::string DataFolder::get() {
    {
        Folder& f = chosen();
        std::lock_guard lock(f.mutex);
        if (!f.path.empty()) return f.path;
    }
    const std::string store = PrefsStore::path();
    // A store in memory has no folder. A store at "/data/prefs.db" gives "/data"; a bare file name
    // gives an empty string.
    if (store.empty() || store == ":memory:") return {};
    return std::filesystem::path(store).parent_path().string();
}

}  // namespace engine
