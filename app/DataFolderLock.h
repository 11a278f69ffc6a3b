#pragma once
#include <string>

/// Keeps a second copy of the game off a data folder in use: an exclusive lock on "verdax-skies.lock" in
/// it, held while this object lives and dropped by the system if the process dies. The file holds the
/// holder's process id, for the message the next copy prints.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the lock; false with a one-line reason (naming the folder and the running process) if not.
    bool acquire(const std::string& dataDir, std::string& why);

private:
    int fd_ = -1;
};
