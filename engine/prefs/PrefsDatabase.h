#pragma once

#include "engine/prefs/PrefValue.h"
#include "engine/services/Log.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefRows = std::map<std::string, PrefValue, std::less<>>;

// One change the game made, numbered in the order it was made (from 1).
struct PrefChange
{
    enum class Kind { Set, Delete, Clear };

    std::uint64_t seq = 0;
    Kind kind = Kind::Set;
    std::string key;
    PrefValue value;
};

// One connection to a preference file: table `prefs` (key TEXT PRIMARY KEY, type INTEGER,
// value, crc INTEGER) beside `prefs_meta` (name, value) that records the schema. The crc is
// PrefChecksum of the row; a file of the first schema, without it, gains it when first opened
// for writing. Opening runs quick_check and never changes a file it finds damaged.
class PrefsDatabase
{
public:
    enum class Access {
        ReadWrite, // WAL, synchronous=FULL
        ReadOnly,  // through SQLite's locks, seeing other connections' commits
        Snapshot   // immutable: no locks and no log, for a file another process holds locked
    };
    enum class Failure { None, Damaged, Unavailable };
    struct Problem
    {
        Failure failure = Failure::None;
        std::string reason;
    };

    // Where the connection's log lines go; a connection used off the main thread passes them on.
    using Reporter = std::function<void(LogLevel level, std::string message)>;

    // How a connection reaches the file.
    struct Route
    {
        const char* vfs = nullptr; // the SQLite VFS to go through; null: the default one
        int busyTimeoutMs = 2000;  // how long a write waits for another connection's lock
    };

    // Null, with `problem` set, when the file cannot be opened that way.
    static std::unique_ptr<PrefsDatabase> Open(const std::string& path, Access access, const Route& route,
                                               const Reporter& report, Problem& problem);

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    bool writable() const { return mAccess == Access::ReadWrite; }
    Access access() const { return mAccess; }

    // Every row whose value matches its type and its checksum. The others read as absent and
    // are logged with their key, once per key. False, with `error`, when the file cannot be read.
    bool Load(PrefRows& rows, std::string& error);
    // Applies `changes` in one transaction that has reached the disk when this returns true,
    // then, every few pages, folds the write-ahead log back into the file so the log never
    // grows into the last free space of the disk. False, with `error`, when nothing of it was
    // written.
    bool Write(const std::vector<PrefChange>& changes, std::string& error);
    // Runs `work` while holding the write lock, so that no other connection writes meanwhile;
    // false, without running it, when the lock cannot be had.
    bool HoldingWriteLock(const std::function<void()>& work);
    // True when another connection has committed since the last call.
    bool ChangedElsewhere();
    // The transactions committed to the file since it was made, as far as it knows.
    std::int64_t commits() const { return mCommits; }

private:
    PrefsDatabase(std::string path, sqlite3* db, Access access, int schema, Reporter report);

    bool Prepare();
    bool Run(sqlite3_stmt* stmt, std::string& error);
    std::optional<PrefValue> CheckedValue(sqlite3_stmt* row, const std::string& key);

    std::string mPath;
    Reporter mReport;
    sqlite3* mDb;
    Access mAccess;
    int mSchema; // 1: no crc column, 2: with it
    std::int64_t mDataVersion = -1;
    int mWalPages = 0; // in the write-ahead log after the last commit
    std::int64_t mCommits = 0;
    int mBusyTimeoutMs = 0;
    std::vector<sqlite3_stmt*> mStatements;
    sqlite3_stmt* mSelectAll = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    sqlite3_stmt* mDeleteAll = nullptr;
    sqlite3_stmt* mBegin = nullptr;
    sqlite3_stmt* mCount = nullptr;
    sqlite3_stmt* mCommit = nullptr;
    sqlite3_stmt* mRollback = nullptr;
    sqlite3_stmt* mDataVersionQuery = nullptr;
    std::set<std::string, std::less<>> mReportedRows;
};

} // namespace engine
