#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/services/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>

namespace engine {

namespace fs = std::filesystem;

namespace {

// `tumbla prefs` and the running game may write at the same moment; the later one waits.
constexpr int BUSY_TIMEOUT_MS = 2000;

enum class Failure { None, Damaged, Unavailable };

struct Attempt
{
    sqlite3* db = nullptr;
    Failure failure = Failure::None;
    std::string reason;
};

Failure Classify(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::Damaged : Failure::Unavailable;
}

struct Problem
{
    Failure failure;
    std::string reason;
};

Problem FromCode(sqlite3* db, int rc)
{
    return {Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Runs `sql`, collecting the text of `column` of every row.
int Rows(sqlite3* db, const char* sql, int column, std::vector<std::string>& rows)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        rows.emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Join(const std::vector<std::string>& names)
{
    std::string joined;
    for (const auto& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined.empty() ? "none" : joined;
}

// Only reads, so a damaged file is kept exactly as found. `fresh`: the file holds no table yet.
std::optional<Problem> CheckContents(sqlite3* db, bool& fresh)
{
    std::vector<std::string> check;
    if (int rc = Rows(db, "PRAGMA quick_check", 0, check); rc != SQLITE_OK)
        return FromCode(db, rc);
    if (check.empty() || check.front() != "ok")
        return Problem{Failure::Damaged, "integrity check: " + (check.empty() ? "no answer" : check.front())};
    std::vector<std::string> tables;
    if (int rc = Rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", 0, tables);
        rc != SQLITE_OK)
        return FromCode(db, rc);
    fresh = tables.empty();
    if (fresh)
        return std::nullopt;
    std::vector<std::string> columns;
    if (int rc = Rows(db, "PRAGMA table_info(prefs)", 1, columns); rc != SQLITE_OK)
        return FromCode(db, rc);
    if (columns != std::vector<std::string>{"key", "type", "value"})
        return Problem{Failure::Damaged, "no table prefs(key, type, value); tables: " + Join(tables)};
    return std::nullopt;
}

// WAL with full sync: a commit has reached the disk when it returns.
std::optional<Problem> Configure(sqlite3* db, const std::string& path, bool fresh)
{
    if (sqlite3_db_readonly(db, "main") == 1)
        return Problem{Failure::Unavailable, "the file is read-only"};
    std::vector<std::string> mode;
    if (int rc = Rows(db, "PRAGMA journal_mode = WAL", 0, mode); rc != SQLITE_OK)
        return FromCode(db, rc);
    if (mode.empty() || mode.front() != "wal")
        Debug::LogWarningf(
            "Preference store '{}' cannot use WAL mode (journal mode {}); writes stay durable but slower", path,
            mode.empty() ? "unknown" : mode.front());
    const char* setup = fresh ? "PRAGMA synchronous = FULL; CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY "
                                "NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID"
                              : "PRAGMA synchronous = FULL";
    if (int rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return FromCode(db, rc);
    return std::nullopt;
}

Attempt TryOpen(const std::string& path)
{
    sqlite3* db = nullptr;
    std::optional<Problem> problem;
    if (int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK) {
        problem = FromCode(db, rc);
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        bool fresh = false;
        problem = CheckContents(db, fresh);
        if (!problem)
            problem = Configure(db, path, fresh);
    }
    if (!problem)
        return {db, Failure::None, {}};
    if (db) {
        // Closing would otherwise fold the -wal file into a file that is about to be kept aside as found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
    }
    return {nullptr, problem->failure, std::move(problem->reason)};
}

std::string AsideBase(const std::string& path)
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return path + ".corrupt-" + stamp;
}

bool AnyExists(const std::string& base)
{
    std::error_code ec;
    return fs::exists(base, ec) || fs::exists(base + "-wal", ec) || fs::exists(base + "-shm", ec);
}

// Renames the store and its companions out of the way; the aside path, or nullopt with `error` set.
std::optional<std::string> MoveAside(const std::string& path, std::string& error)
{
    const std::string base = AsideBase(path);
    std::string aside = base;
    for (int n = 2; AnyExists(aside); ++n)
        aside = base + "-" + std::to_string(n);
    // The -wal file goes first: left behind, it would be replayed into the fresh store.
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const std::string from = path + suffix;
        std::error_code ec;
        if (!fs::exists(from, ec))
            continue;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            error = "renaming '" + from + "': " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

void BindText(sqlite3_stmt* stmt, int index, std::string_view text)
{
    // A null pointer would bind SQL NULL, not the empty string.
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

void BindValue(sqlite3_stmt* stmt, int typeIndex, const PrefValue& value)
{
    sqlite3_bind_int(stmt, typeIndex, static_cast<int>(TypeOf(value)));
    if (const auto* i = std::get_if<std::int32_t>(&value))
        sqlite3_bind_int(stmt, typeIndex + 1, *i);
    else if (const auto* f = std::get_if<float>(&value))
        sqlite3_bind_double(stmt, typeIndex + 1, *f);
    else
        BindText(stmt, typeIndex + 1, std::get<std::string>(value));
}

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

} // namespace

std::shared_ptr<PrefsStore> SqlitePrefsStore::Open(const std::string& path)
{
    if (auto store = OpenFile(path))
        return store;
    Debug::LogErrorf("Preferences are kept in memory for this run only; nothing is written to '{}'", path);
    return std::make_shared<MemoryPrefsStore>();
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::OpenFile(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty())
        fs::create_directories(parent, ec);
    if (ec) {
        Debug::LogErrorf("Preference store '{}': cannot create folder '{}' ({})", path, parent.string(), ec.message());
        return nullptr;
    }
    Attempt attempt = TryOpen(path);
    if (attempt.failure == Failure::Damaged) {
        std::string error;
        auto aside = MoveAside(path, error);
        if (!aside) {
            Debug::LogErrorf("Preference store '{}' is damaged ({}) and cannot be moved aside ({}); left as it is",
                             path, attempt.reason, error);
            return nullptr;
        }
        Debug::LogErrorf("Preference store '{}' is damaged ({}); moved it to '{}' and started an empty store", path,
                         attempt.reason, *aside);
        attempt = TryOpen(path);
    }
    if (attempt.failure != Failure::None) {
        Debug::LogErrorf("Preference store '{}' cannot be opened ({})", path, attempt.reason);
        return nullptr;
    }
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, attempt.db));
    for (sqlite3_stmt* stmt : {store->mSelect, store->mSelectAll, store->mUpsert, store->mDelete, store->mDeleteAll,
                               store->mBegin, store->mCommit, store->mRollback})
        if (!stmt) {
            Debug::LogErrorf("Preference store '{}' cannot be opened ({})", path, sqlite3_errmsg(store->mDb));
            return nullptr;
        }
    return store;
}

SqlitePrefsStore::SqlitePrefsStore(std::string path, sqlite3* db)
    : mPath(std::move(path)), mDb(db), mSelect(Prepare("SELECT type, value FROM prefs WHERE key = ?1")),
      mSelectAll(Prepare("SELECT key, type, value FROM prefs ORDER BY key")),
      mUpsert(Prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)")),
      mDelete(Prepare("DELETE FROM prefs WHERE key = ?1")), mDeleteAll(Prepare("DELETE FROM prefs")),
      mBegin(Prepare("BEGIN IMMEDIATE")), mCommit(Prepare("COMMIT")), mRollback(Prepare("ROLLBACK"))
{}

SqlitePrefsStore::~SqlitePrefsStore()
{
    if (!Flush())
        Debug::LogErrorf("Preference store '{}' closed with {} change(s) that could not be written", mPath,
                         mUnsaved.size() + (mUnsavedClear ? 1 : 0));
    for (sqlite3_stmt* stmt : {mSelect, mSelectAll, mUpsert, mDelete, mDeleteAll, mBegin, mCommit, mRollback})
        sqlite3_finalize(stmt);
    sqlite3_close_v2(mDb);
}

sqlite3_stmt* SqlitePrefsStore::Prepare(const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(mDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    return stmt;
}

std::optional<PrefValue> SqlitePrefsStore::Get(std::string_view key) const
{
    if (auto it = mUnsaved.find(key); it != mUnsaved.end())
        return it->second;
    if (mUnsavedClear)
        return std::nullopt;
    BindText(mSelect, 1, key);
    std::optional<PrefValue> value;
    const int rc = sqlite3_step(mSelect);
    if (rc == SQLITE_ROW)
        value = ReadValue(mSelect, 0, key);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        mReadFailing = false;
    else
        ReportReadFailure(rc);
    sqlite3_reset(mSelect);
    sqlite3_clear_bindings(mSelect);
    return value;
}

std::optional<PrefValue> SqlitePrefsStore::ReadValue(sqlite3_stmt* row, int column, std::string_view key) const
{
    const int type = sqlite3_column_int(row, column);
    const int storage = sqlite3_column_type(row, column + 1);
    if (sqlite3_column_type(row, column) == SQLITE_INTEGER) {
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(row, column + 1);
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
                return PrefValue{static_cast<std::int32_t>(v)};
        }
        if (type == static_cast<int>(PrefType::Float)) {
            if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
                return PrefValue{static_cast<float>(sqlite3_column_double(row, column + 1))};
            // SQLite stores a NaN bound as a real number as NULL.
            if (storage == SQLITE_NULL)
                return PrefValue{std::numeric_limits<float>::quiet_NaN()};
        }
        if (type == static_cast<int>(PrefType::String) && storage == SQLITE_TEXT)
            return PrefValue{ColumnText(row, column + 1)};
    }
    if (mReportedRows.insert(std::string(key)).second)
        Debug::LogWarningf(
            "Preference store '{}': key '{}' holds a value that does not match its type; read as missing", mPath, key);
    return std::nullopt;
}

void SqlitePrefsStore::ReportReadFailure(int rc) const
{
    if (!mReadFailing)
        Debug::LogErrorf("Preference store '{}': reading failed ({}); reads give their defaults until it recovers",
                         mPath, sqlite3_errstr(rc));
    mReadFailing = true;
}

bool SqlitePrefsStore::Set(std::string_view key, const PrefValue& value)
{
    mUnsaved.insert_or_assign(std::string(key), value);
    return Persist(key);
}

bool SqlitePrefsStore::Delete(std::string_view key)
{
    mUnsaved.insert_or_assign(std::string(key), std::nullopt);
    return Persist(key);
}

bool SqlitePrefsStore::Clear()
{
    mUnsaved.clear();
    mUnsavedClear = true;
    return Persist("every key");
}

bool SqlitePrefsStore::Flush()
{
    if (mUnsaved.empty() && !mUnsavedClear)
        return true;
    return Persist("unsaved preferences");
}

std::vector<PrefEntry> SqlitePrefsStore::Entries() const
{
    std::vector<PrefEntry> entries;
    if (!mUnsavedClear) {
        int rc;
        while ((rc = sqlite3_step(mSelectAll)) == SQLITE_ROW) {
            std::string key = ColumnText(mSelectAll, 0);
            if (mUnsaved.find(key) != mUnsaved.end())
                continue;
            if (auto value = ReadValue(mSelectAll, 1, key))
                entries.push_back({std::move(key), std::move(*value)});
        }
        if (rc != SQLITE_DONE)
            ReportReadFailure(rc);
        sqlite3_reset(mSelectAll);
    }
    for (const auto& [key, value] : mUnsaved)
        if (value)
            entries.push_back({key, *value});
    std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

bool SqlitePrefsStore::Persist(std::string_view what)
{
    std::string error;
    if (WriteUnsaved(error)) {
        mUnsaved.clear();
        mUnsavedClear = false;
        if (mWriteFailing)
            Debug::Logf("Preference store '{}' is writable again; unsaved preferences are written", mPath);
        mWriteFailing = false;
        return true;
    }
    if (!mWriteFailing)
        Debug::LogErrorf(
            "Preference store '{}': writing '{}' failed ({}); kept in memory and retried with the next write", mPath,
            what, error);
    mWriteFailing = true;
    return false;
}

bool SqlitePrefsStore::WriteUnsaved(std::string& error)
{
    auto run = [this, &error](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE)
            error = sqlite3_errmsg(mDb);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    };
    if (!run(mBegin))
        return false;
    bool ok = !mUnsavedClear || run(mDeleteAll);
    for (auto it = mUnsaved.begin(); ok && it != mUnsaved.end(); ++it) {
        sqlite3_stmt* stmt = it->second ? mUpsert : mDelete;
        BindText(stmt, 1, it->first);
        if (it->second)
            BindValue(stmt, 2, *it->second);
        ok = run(stmt);
    }
    if (ok && run(mCommit))
        return true;
    // A failed COMMIT may already have rolled back; a second ROLLBACK would only report that.
    if (!sqlite3_get_autocommit(mDb)) {
        sqlite3_step(mRollback);
        sqlite3_reset(mRollback);
    }
    return false;
}

} // namespace engine
