/*
 * Stops at the first name in the list that fails, so `why` describes one file and stays untouched
 * when all pass.
 */
#include "app/DataFolderFiles.h"

#include <fmt/format.h>

#include <filesystem>

#include "platform/core/FileKind.h"
#include "platform/core/SafeText.h"

bool DataFolderFiles::check(const std::string& dataDir, std::string& why) {
    for (const char* name : kNames) {
        const std::string path = (std::filesystem::path(dataDir) / name).string();
        if (const std::string kind = engine::notRegularFile(path); !kind.empty()) {
            why = refusal(path, kind);
            return false;
        }
    }
    return true;
}

std::string DataFolderFiles::refusal(const std::string& path, const std::string& kind) {
    // DataFolderLock passes its own findings here too, so `kind` must read on after "is", as "a
    // symbolic link" does.
    return fmt::format(
        "the data folder's file {} is {}, not a regular file: the game writes only its own files there; "
        "move it away or pass another --data-dir",
        engine::quoted(path, engine::kWholePath), kind);
}
