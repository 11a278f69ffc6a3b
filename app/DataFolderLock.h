#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

/// Keeps a second copy of the game off a data folder in use: an exclusive lock on "verdax-skies.lock" in
/// it, held while this object lives and dropped by the system if the process dies. The file holds the
/// holder's process id, for the next copy: its message names it, and a start in a window asks it to come to
/// the front.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    /// Handed from one session to the next: the folder stays locked in between.
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    bool held() const { return fd_ >= 0; }

    /// The lock file as another process holds it.
    struct Busy {
        pid_t pid = 0;  ///< as the file names it; 0 when it names none
        dev_t device = 0;
        ino_t inode = 0;
    };

    /// Takes the lock; false with a one-line reason (naming the folder and the running process) if not.
    bool acquire(const std::string& dataDir, std::string& why);
    /// After an acquire that found the lock taken by another process: the file and who it names.
    const std::optional<Busy>& busy() const { return busy_; }

private:
    int fd_ = -1;
    std::optional<Busy> busy_;
};
