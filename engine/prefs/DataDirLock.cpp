/*
 * Takes an exclusive flock on a file in the data folder and ties it to an object's lifetime.
 * Acquire opens the file, locks it and hands the descriptor to a DataDirLock, whose destructor
 * closes it and so releases the lock.
 */
#include "engine/prefs/DataDirLock.h"

#include "engine/services/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

DataDirLock::Result DataDirLock::Acquire(const std::string& dataDir, std::unique_ptr<DataDirLock>& lock)
{
    const std::string path = (std::filesystem::path(dataDir) / LOCK_FILE_NAME).string();
    // An error here is not checked: without the folder, both opens below fail and the warning is
    // logged there.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC); // flock works on a read-only descriptor too
    if (fd < 0) {
        Debug::LogWarningf("Cannot open the lock file '{}' ({}); another game on this folder would go unnoticed", path,
                           std::strerror(errno));
        return Result::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldElsewhere;
        Debug::LogWarningf("Cannot lock '{}' ({}); another game on this folder would go unnoticed", path,
                           std::strerror(error));
        return Result::Unavailable;
    }
    // The caller's pointer changes only on success.
    lock.reset(new DataDirLock(fd));
    return Result::Acquired;
}

DataDirLock::~DataDirLock()
{
    close(mFd);
}

} // namespace engine
