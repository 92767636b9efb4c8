#pragma once

#include <memory>
#include <string>

namespace engine {

inline constexpr const char* LOCK_FILE_NAME = "tumbla.lock";

// Keeps a second game off a data folder: an advisory lock (flock) on "tumbla.lock" in the
// folder, held while the object lives. The system drops it when the process ends, however it
// ends, so a killed game leaves no stale lock behind. `tumbla prefs` does not take it: its
// commands are short transactions of their own and work beside a running game.
class DataDirLock
{
public:
    enum class Result { Acquired, HeldElsewhere, Unavailable };

    // Tries once, without waiting. Unavailable (logged as a warning) when the lock file can be
    // neither opened nor created, as in a read-only folder with no lock file yet: nothing can
    // be written there either, so there is no race to keep out.
    static Result Acquire(const std::string& dataDir, std::unique_ptr<DataDirLock>& lock);

    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    explicit DataDirLock(int fd) : mFd(fd) {}

    int mFd;
};

} // namespace engine
