#include "platform/services/DataFolder.h"

#include <filesystem>
#include <mutex>

#include "platform/prefs/PrefsStore.h"

namespace engine {
namespace {
std::mutex mutex;
std::string folder;
}  // namespace

void DataFolder::set(const std::string& path) {
    std::lock_guard lock(mutex);
    folder = path;
}

std::string DataFolder::get() {
    {
        std::lock_guard lock(mutex);
        if (!folder.empty()) return folder;
    }
    const std::string store = PrefsStore::path();
    if (store.empty() || store == ":memory:") return {};
    return std::filesystem::path(store).parent_path().string();
}

}  // namespace engine
