/*
 * Names what stands at a path from its mode bits; the path overload takes them from `lstat`, so a
 * link is reported itself rather than the file it leads to.
 */
#include "platform/core/FileKind.h"

namespace engine {

std::string notRegularFile(const std::string& path) {
    struct stat info {};
    if (path.empty() || lstat(path.c_str(), &info) != 0) return {};  // nothing there yet: it will be made
    return notRegularFile(info);
}

std::string notRegularFile(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return {};
    if (S_ISLNK(info.st_mode)) return "a symbolic link";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a named pipe";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    return "a device";
}

}  // namespace engine
