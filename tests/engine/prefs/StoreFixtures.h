#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace prefs_test {

// Runs `sql` on the file at `path` through a connection of its own; false when it fails.
inline bool Sql(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Another process that runs `sql` on the store and then holds on to it, open and with whatever
// lock the statements took, until the object goes away.
class OtherProcess
{
public:
    OtherProcess(const std::string& path, const char* sql)
    {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        mPid = fork();
        if (mPid == 0) {
            close(ready[0]);
            close(release[1]);
            sqlite3* db = nullptr;
            const char ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK
                                ? 1
                                : 0;
            if (write(ready[1], &ok, 1) != 1)
                _exit(1);
            char byte = 0;
            while (read(release[0], &byte, 1) > 0) {
            }
            _exit(0); // without closing: the lock goes with the process
        }
        close(ready[1]);
        close(release[0]);
        mRelease = release[1];
        char ok = 0;
        started = read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
    }
    ~OtherProcess() { Stop(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    void Stop()
    {
        if (mPid <= 0)
            return;
        close(mRelease);
        int status = 0;
        waitpid(mPid, &status, 0);
        mPid = -1;
    }

    bool started = false;

private:
    pid_t mPid = -1;
    int mRelease = -1;
};

// Takes the write lock and keeps it: every other writer is busy.
inline constexpr const char* HOLD_WRITE_LOCK = "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs_meta VALUES ('x', 1)";
// Takes every lock, readers' too, as a process in exclusive locking mode does.
inline constexpr const char* HOLD_EXCLUSIVE_LOCK =
    "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; INSERT OR REPLACE INTO prefs_meta VALUES ('x', 1)";

// Writes `sql` in WAL mode from another process that then dies without closing the file, so the
// store is left as a crash leaves it: the transactions are in the -wal file, not in the store.
inline bool LeaveInWriteAheadLog(const std::string& path, const char* sql)
{
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0", nullptr, nullptr,
                                     nullptr) == SQLITE_OK &&
                        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool ReadReport(int fd, std::int32_t& value)
{
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
        const ssize_t n = read(fd, bytes + got, sizeof value - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// A game that is killed while it writes, `rounds` times. Each round forks a child that runs
// `play(first, reportFd)`: it writes, starting at `first`, and reports on `reportFd` each number
// whose write the store acknowledged, until it is killed after a random number of reports and a
// random part of a write more. `check(acknowledged)` then looks at the store with the highest
// number reported so far. Returns that number; -1 when nothing was ever acknowledged. The seed
// of the random moments is in the failure messages.
inline std::int32_t KillWhileWriting(int rounds, int maxReportsBeforeKill,
                                     const std::function<void(std::int32_t first, int reportFd)>& play,
                                     const std::function<void(std::int32_t acknowledged)>& check)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> reportsBeforeKill(0, maxReportsBeforeKill);
    std::uniform_int_distribution<int> extraMicroseconds(0, 3000);
    std::int32_t acknowledged = -1;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        if (pipe(fds) != 0)
            return acknowledged;
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            play(acknowledged + 1, fds[1]);
            _exit(5);
        }
        close(fds[1]);
        std::int32_t reported = 0;
        for (int wanted = reportsBeforeKill(rng); wanted > 0 && ReadReport(fds[0], reported); --wanted)
            acknowledged = reported;
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicroseconds(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFSIGNALED(status))
            ADD_FAILURE() << "the writer stopped by itself with status " << WEXITSTATUS(status);
        while (ReadReport(fds[0], reported))
            acknowledged = reported;
        close(fds[0]);
        check(acknowledged);
    }
    return acknowledged;
}

} // namespace prefs_test
