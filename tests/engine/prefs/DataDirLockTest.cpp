/*
 * Checks that a data folder can be locked by one holder at a time, using a forked child process as
 * the other game. The child reports over a pipe that it holds the lock, the parent tries to take
 * it and runs prefs commands, then kills the child and tries again.
 */
#include "TempDir.h"

#include "engine/prefs/DataDirLock.h"
#include "engine/prefs/PrefsCommand.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

using namespace engine;

namespace {

// Another game: takes the folder's lock and keeps it until killed.
pid_t GameHoldingTheLock(const std::string& dataDir)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        std::unique_ptr<DataDirLock> lock;
        const char held = DataDirLock::Acquire(dataDir, lock) == DataDirLock::Result::Acquired ? 1 : 0;
        if (write(ready[1], &held, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    // With the parent's write end closed, a child that exits early makes the read below return 0
    // instead of blocking forever.
    close(ready[1]);
    char held = 0;
    const bool ok = read(ready[0], &held, 1) == 1 && held == 1;
    close(ready[0]);
    return ok ? child : -1;
}

TEST(DataDirLock, OneGamePerFolderAndTheLockDiesWithItsGame)
{
    prefs_test::TempDir dir;
    const std::string data = dir.path.string();
    const pid_t other = GameHoldingTheLock(data);
    ASSERT_GT(other, 0);

    std::unique_ptr<DataDirLock> lock;
    EXPECT_EQ(DataDirLock::Acquire(data, lock), DataDirLock::Result::HeldElsewhere);
    EXPECT_FALSE(lock);

    // `tumbla prefs` works beside the running game.
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunPrefsCommand({"set", "coins", "5"}, data, out, err), 0) << err.str();
    EXPECT_EQ(RunPrefsCommand({"get", "coins"}, data, out, err), 0) << err.str();

    kill(other, SIGKILL);
    // The kill only sends the signal. Waiting makes sure the child is gone, and its lock with it,
    // before the next attempt.
    waitpid(other, nullptr, 0);
    EXPECT_EQ(DataDirLock::Acquire(data, lock), DataDirLock::Result::Acquired) << "a killed game left its lock";
    ASSERT_TRUE(lock);
    std::unique_ptr<DataDirLock> second;
    EXPECT_EQ(DataDirLock::Acquire(data, second), DataDirLock::Result::HeldElsewhere) << "in the same process too";
    // Destroying the holder frees the folder while the process lives on.
    lock.reset();
    EXPECT_EQ(DataDirLock::Acquire(data, second), DataDirLock::Result::Acquired);
}

} // namespace
