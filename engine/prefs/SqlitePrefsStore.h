#pragma once

#include "engine/prefs/PrefsStore.h"

#include <functional>
#include <map>
#include <memory>
#include <set>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's preferences in one SQLite file (table `prefs`: key TEXT PRIMARY KEY, type INTEGER,
// value), in WAL mode with synchronous=FULL: every write is one transaction that has reached the
// disk when the call returns, so neither a killed process nor a power cut loses a value that was
// reported written. Reads go to the file each time, so changes made by `tumbla prefs` while the
// game runs are seen.
//
// A file that turns out damaged at open (not a database, corrupt pages, truncated, someone
// else's tables) is renamed to "<file>.corrupt-<UTC timestamp>" together with its -wal and -shm
// files, never deleted, and an empty store takes its place. Both paths are logged as an error.
class SqlitePrefsStore final : public PrefsStore
{
public:
    // The store at `path`, creating it and its parent folders when missing. When no file can be
    // opened or created (read-only folder, failing disk), logs an error and returns a
    // MemoryPrefsStore so the game still runs.
    static std::shared_ptr<PrefsStore> Open(const std::string& path);
    // As Open, but returns null (after logging) instead of falling back to memory.
    static std::unique_ptr<SqlitePrefsStore> OpenFile(const std::string& path);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<PrefValue> Get(std::string_view key) const override;
    bool Set(std::string_view key, const PrefValue& value) override;
    bool Delete(std::string_view key) override;
    bool Clear() override;
    std::vector<PrefEntry> Entries() const override;
    bool Flush() override;

    const std::string& path() const { return mPath; }

private:
    SqlitePrefsStore(std::string path, sqlite3* db);

    sqlite3_stmt* Prepare(const char* sql);
    // Writes the unsaved changes in one transaction; `what` names them in the log.
    bool Persist(std::string_view what);
    bool WriteUnsaved(std::string& error);
    std::optional<PrefValue> ReadValue(sqlite3_stmt* row, int column, std::string_view key) const;
    void ReportReadFailure(int rc) const;

    std::string mPath;
    sqlite3* mDb;
    sqlite3_stmt* mSelect;
    sqlite3_stmt* mSelectAll;
    sqlite3_stmt* mUpsert;
    sqlite3_stmt* mDelete;
    sqlite3_stmt* mDeleteAll;
    sqlite3_stmt* mBegin;
    sqlite3_stmt* mCommit;
    sqlite3_stmt* mRollback;

    // Changes not yet in the file because a write failed; nullopt marks a deleted key. Reads
    // consult these first, so the game sees its own writes while the disk is failing.
    std::map<std::string, std::optional<PrefValue>, std::less<>> mUnsaved;
    bool mUnsavedClear = false; // a Clear is pending underneath mUnsaved
    bool mWriteFailing = false;
    mutable bool mReadFailing = false;
    mutable std::set<std::string, std::less<>> mReportedRows;
};

} // namespace engine
