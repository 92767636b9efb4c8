#pragma once

#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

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

} // namespace prefs_test
