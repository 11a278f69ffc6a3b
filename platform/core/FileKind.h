#pragma once
#include <sys/stat.h>

#include <string>

namespace engine {

/// What stands at a path the game is about to write, in words for a refusal: empty for a regular file or for
/// nothing at all, else "a symbolic link" (which would carry the writes to a file elsewhere), "a folder",
/// "a named pipe", "a socket" or "a device" (which would hang or swallow them). Links are not followed.
std::string notRegularFile(const std::string& path);
/// The same for what `stat` or `fstat` found.
std::string notRegularFile(const struct stat& info);

}  // namespace engine
