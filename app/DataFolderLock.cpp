/*
 * Holds an exclusive flock through an open descriptor: closing that descriptor gives the folder
 * up. `acquire` opens the file, checks it, locks it, and only then overwrites the contents with
 * its own process id, so a copy that loses can still read the winner's id. In that case the id
 * goes into the message and, with the file's device and inode, into `busy_`.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "app/DataFolderFiles.h"
#include "platform/core/FileKind.h"
#include "platform/core/SafeText.h"

namespace {

// Reads at most 31 bytes from the start; an empty file or a failed read gives an empty string,
// which becomes "an unknown process" in the message.
std::string pidText(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
}

std::string holderOf(const std::string& pid) {
    return pid.empty() ? "an unknown process" : "process " + engine::quoted(pid, 20);
}

/// The process id the file names: digits alone, else none.
pid_t pidIn(const std::string& text) {
    // Nine digits at most keep the number below 2^31, so neither the parse nor the cast can
    // overflow: "1234" gives 1234, "-5" and "12a" give 0.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<pid_t>(std::stol(text));
}

DataFolderLock::Busy busyFile(int fd, const std::string& pid) {
    struct stat info {};
    fstat(fd, &info);  // ownFile looked at it a moment ago
    return {pidIn(pid), info.st_dev, info.st_ino};
}

/// Whether the open lock file is a regular file with no other name (a hard link would be truncated too).
bool ownFile(int fd, const std::string& path, std::string& why) {
    // Asks the open descriptor, not the path, so the answer holds for the very file that is
    // truncated later.
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        why = fmt::format("cannot look at {}: {}", engine::quoted(path, engine::kWholePath), std::strerror(errno));
        return false;
    }
    std::string kind = engine::notRegularFile(info);
    if (kind.empty() && info.st_nlink > 1) kind = "one of several names of a file";
    if (!kind.empty()) why = DataFolderFiles::refusal(path, kind);
    return kind.empty();
}

}  // namespace

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor closes nothing and the lock keeps a single owner.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), busy_(other.busy_) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this == &other) return *this;
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    busy_ = other.busy_;
    return *this;
}

bool DataFolderLock::acquire(const std::string& dataDir, std::string& why) {
    // O_CLOEXEC matters for the lock: a started program that inherited the descriptor would keep
    // the folder locked after the game has gone.
    const std::string path = (std::filesystem::path(dataDir) / "verdax-skies.lock").string();
    // The file is truncated below: through a link it would be some other file of the player's.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int err = errno;
        why = err == ELOOP ? DataFolderFiles::refusal(path, "a symbolic link")
                           : fmt::format("cannot lock the data folder {}: {}",
                                         engine::quoted(dataDir, engine::kWholePath), std::strerror(err));
        return false;
    }
    if (!ownFile(fd, path, why)) {
        ::close(fd);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        // Only EWOULDBLOCK means that another holder exists; other errors name no process and
        // leave `busy_` as it was.
        const std::string pid = err == EWOULDBLOCK ? pidText(fd) : std::string();
        why = err == EWOULDBLOCK ? fmt::format(
                                       "the data folder {} is in use by another copy of the game ({}); "
                                       "close it first, or pass another --data-dir",
                                       engine::quoted(dataDir, engine::kWholePath), holderOf(pid))
                                 : fmt::format("cannot lock the data folder {}: {}",
                                               engine::quoted(dataDir, engine::kWholePath), std::strerror(err));
        if (err == EWOULDBLOCK) busy_ = busyFile(fd, pid);
        ::close(fd);
        return false;
    }
    // The truncation comes first because a shorter id would leave the tail of a longer one: "812"
    // written over "40977" would keep a stray 7.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds all the same; only the next copy's message loses the process id.
    }
    fd_ = fd;
    return true;
}
