#include "engine/prefs/PrefsDatabase.h"

#include "engine/prefs/CommitRecord.h"
#include "engine/prefs/PrefChecksum.h"
#include "engine/services/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Opening only waits for a lock held by a process that keeps every other one out; not for long.
constexpr int OPEN_BUSY_TIMEOUT_MS = 250;
constexpr int SCHEMA = 2;
// The write-ahead log is folded back into the file, and cut to nothing, once it holds this
// many pages (64 KiB at the default page size): it never grows into the last free space of a
// nearly full disk, and the file itself stays close to current for a reader that cannot use the log.
constexpr int CHECKPOINT_PAGES = 16;

using Problem = PrefsDatabase::Problem;
using Failure = PrefsDatabase::Failure;

Problem FromCode(sqlite3* db, int rc)
{
    const int primary = rc & 0xff;
    const Failure failure =
        primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::Damaged : Failure::Unavailable;
    return {failure, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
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

// Only reads, so a damaged file is kept exactly as found. `schema`: 0 for a file with no table
// yet, else the schema its prefs table has.
std::optional<Problem> CheckContents(sqlite3* db, int& schema)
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
    schema = 0;
    if (tables.empty())
        return std::nullopt;
    std::vector<std::string> columns;
    if (int rc = Rows(db, "PRAGMA table_info(prefs)", 1, columns); rc != SQLITE_OK)
        return FromCode(db, rc);
    if (columns == std::vector<std::string>{"key", "type", "value"})
        schema = 1;
    else if (columns == std::vector<std::string>{"key", "type", "value", "crc"})
        schema = SCHEMA;
    else
        return Problem{Failure::Damaged, "no table prefs(key, type, value); tables: " + Join(tables)};
    return std::nullopt;
}

std::optional<Problem> Exec(sqlite3* db, const char* sql)
{
    if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return FromCode(db, rc);
    return std::nullopt;
}

void BindText(sqlite3_stmt* stmt, int index, std::string_view text)
{
    // A null pointer would bind SQL NULL, not the empty string.
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

void BindValue(sqlite3_stmt* stmt, int index, const PrefValue& value)
{
    if (const auto* i = std::get_if<std::int32_t>(&value))
        sqlite3_bind_int(stmt, index, *i);
    else if (const auto* f = std::get_if<float>(&value))
        sqlite3_bind_double(stmt, index, *f);
    else
        BindText(stmt, index, std::get<std::string>(value));
}

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// The value of a row as its type column says, or nullopt when the stored value is not one.
std::optional<PrefValue> Decode(sqlite3_stmt* row, int column)
{
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER)
        return std::nullopt;
    const int type = sqlite3_column_int(row, column);
    const int storage = sqlite3_column_type(row, column + 1);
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
    return std::nullopt;
}

// Gives every row of a first-schema file its checksum, in one transaction.
std::optional<Problem> Migrate(sqlite3* db)
{
    std::optional<Problem> problem = Exec(db, "BEGIN IMMEDIATE; ALTER TABLE prefs ADD COLUMN crc INTEGER; "
                                              "CREATE TABLE prefs_meta (name TEXT PRIMARY KEY NOT NULL, value) "
                                              "WITHOUT ROWID; INSERT INTO prefs_meta VALUES ('schema', 2)");
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* update = nullptr;
    if (!problem &&
        (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr) != SQLITE_OK ||
         sqlite3_prepare_v2(db, "UPDATE prefs SET crc = ?2 WHERE key = ?1", -1, &update, nullptr) != SQLITE_OK))
        problem = FromCode(db, sqlite3_errcode(db));
    int step = SQLITE_DONE;
    while (!problem && (step = sqlite3_step(select)) == SQLITE_ROW) {
        // A row that is not a value of its type keeps no checksum, so it keeps reading as absent.
        const auto value = Decode(select, 1);
        if (!value)
            continue;
        const std::string key = ColumnText(select, 0);
        BindText(update, 1, key);
        sqlite3_bind_int64(update, 2, PrefChecksum(key, *value));
        if (int rc = sqlite3_step(update); rc != SQLITE_DONE)
            problem = FromCode(db, rc);
        sqlite3_reset(update);
    }
    if (!problem && step != SQLITE_DONE)
        problem = FromCode(db, step);
    sqlite3_finalize(select);
    sqlite3_finalize(update);
    if (!problem)
        problem = Exec(db, "COMMIT");
    if (problem && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return problem;
}

// WAL with full sync: a commit has reached the disk when it returns.
std::optional<Problem> Configure(sqlite3* db, const std::string& path, const PrefsDatabase::Reporter& report,
                                 int& schema)
{
    if (sqlite3_db_readonly(db, "main") == 1)
        return Problem{Failure::Unavailable, "the file is read-only"};
    std::vector<std::string> mode;
    if (int rc = Rows(db, "PRAGMA journal_mode = WAL", 0, mode); rc != SQLITE_OK)
        return FromCode(db, rc);
    if (mode.empty() || mode.front() != "wal")
        report(
            LogLevel::Warning,
            fmt::format("Preference store '{}' cannot use WAL mode (journal mode {}); writes stay durable but slower",
                        path, mode.empty() ? "unknown" : mode.front()));
    if (auto problem = Exec(db, "PRAGMA synchronous = FULL"))
        return problem;
    if (schema == 0) {
        if (auto problem = Exec(db, "BEGIN IMMEDIATE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type "
                                    "INTEGER NOT NULL, value, crc INTEGER) WITHOUT ROWID; CREATE TABLE prefs_meta "
                                    "(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; INSERT INTO prefs_meta "
                                    "VALUES ('schema', 2); COMMIT")) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return problem;
        }
        WriteCommitRecord(path, 0);
    } else if (schema == 1) {
        if (auto problem = Migrate(db))
            return problem;
        report(LogLevel::Info, fmt::format("Preference store '{}': every value now carries a checksum", path));
    }
    schema = SCHEMA;
    return std::nullopt;
}

// An URI naming `path` that SQLite reads without taking a lock or looking at the log.
std::string ImmutableUri(const std::string& path)
{
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += c == '%' ? "%25" : c == '?' ? "%3f" : "%23";
        else
            uri += c;
    }
    return uri + "?immutable=1";
}

} // namespace

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const std::string& path, Access access, const Route& route,
                                                   const Reporter& report, Problem& problem)
{
    sqlite3* db = nullptr;
    const int flags = access == Access::ReadWrite  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                   : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    const std::string name = access == Access::Snapshot ? ImmutableUri(path) : path;
    std::optional<Problem> found;
    int schema = 0;
    if (int rc = sqlite3_open_v2(name.c_str(), &db, flags, route.vfs); rc != SQLITE_OK) {
        found = FromCode(db, rc);
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, std::min(OPEN_BUSY_TIMEOUT_MS, route.busyTimeoutMs));
        found = CheckContents(db, schema);
        if (!found && access == Access::ReadWrite)
            found = Configure(db, path, report, schema);
        if (!found && schema == 0)
            found = Problem{Failure::Unavailable, "the file holds no store yet"};
    }
    if (!found) {
        // `tumbla prefs` and the running game may write at the same moment; the later one waits.
        sqlite3_busy_timeout(db, route.busyTimeoutMs);
        std::unique_ptr<PrefsDatabase> opened(new PrefsDatabase(path, db, access, schema, report));
        opened->mBusyTimeoutMs = route.busyTimeoutMs;
        if (opened->Prepare())
            return opened;
        problem = {Failure::Unavailable, sqlite3_errmsg(db)};
        return nullptr;
    }
    problem = *found;
    if (db) {
        // Closing would otherwise fold the -wal file into a file that is about to be kept aside as found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
    }
    return nullptr;
}

PrefsDatabase::PrefsDatabase(std::string path, sqlite3* db, Access access, int schema, Reporter report)
    : mPath(std::move(path)), mReport(std::move(report)), mDb(db), mAccess(access), mSchema(schema)
{
    // Takes the place of SQLite's own checkpoints, which let the log grow to 1000 pages.
    sqlite3_wal_hook(
        mDb,
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<PrefsDatabase*>(self)->mWalPages = pages;
            return SQLITE_OK;
        },
        this);
}

PrefsDatabase::~PrefsDatabase()
{
    for (sqlite3_stmt* stmt : mStatements)
        sqlite3_finalize(stmt);
    sqlite3_close_v2(mDb);
}

bool PrefsDatabase::Prepare()
{
    auto prepare = [this](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v3(mDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        mStatements.push_back(stmt);
        return stmt;
    };
    mSelectAll = prepare(mSchema == 1 ? "SELECT key, type, value, NULL FROM prefs ORDER BY key"
                                      : "SELECT key, type, value, crc FROM prefs ORDER BY key");
    mDataVersionQuery = prepare("PRAGMA data_version");
    if (mSchema == SCHEMA) {
        sqlite3_stmt* commits = prepare("SELECT value FROM prefs_meta WHERE name = 'commits'");
        if (commits && sqlite3_step(commits) == SQLITE_ROW)
            mCommits = sqlite3_column_int64(commits, 0);
        if (commits)
            sqlite3_reset(commits);
    }
    if (writable()) {
        mUpsert = prepare("INSERT OR REPLACE INTO prefs (key, type, value, crc) VALUES (?1, ?2, ?3, ?4)");
        mDelete = prepare("DELETE FROM prefs WHERE key = ?1");
        mDeleteAll = prepare("DELETE FROM prefs");
        mBegin = prepare("BEGIN IMMEDIATE");
        mCount = prepare("INSERT INTO prefs_meta (name, value) VALUES ('commits', 1) ON CONFLICT (name) DO UPDATE "
                         "SET value = value + 1 RETURNING value");
        mCommit = prepare("COMMIT");
        mRollback = prepare("ROLLBACK");
    }
    for (sqlite3_stmt* stmt : mStatements)
        if (!stmt)
            return false;
    ChangedElsewhere();
    return true;
}

std::optional<PrefValue> PrefsDatabase::CheckedValue(sqlite3_stmt* row, const std::string& key)
{
    auto value = Decode(row, 1);
    const char* problem = nullptr;
    LogLevel level = LogLevel::Error;
    if (!value) {
        problem = "holds a value that does not match its type";
        level = LogLevel::Warning;
    } else if (mSchema == 1)
        return value; // written before values carried a checksum
    else if (sqlite3_column_type(row, 3) != SQLITE_INTEGER ||
             sqlite3_column_int64(row, 3) != static_cast<sqlite3_int64>(PrefChecksum(key, *value)))
        problem = "fails its checksum (the stored bytes are damaged)";
    if (!problem)
        return value;
    if (mReportedRows.insert(key).second)
        mReport(level, fmt::format("Preference store '{}': key '{}' {}; read as missing", mPath, key, problem));
    return std::nullopt;
}

bool PrefsDatabase::Load(PrefRows& rows, std::string& error)
{
    rows.clear();
    int rc;
    while ((rc = sqlite3_step(mSelectAll)) == SQLITE_ROW) {
        std::string key = ColumnText(mSelectAll, 0);
        if (auto value = CheckedValue(mSelectAll, key))
            rows.emplace(std::move(key), std::move(*value));
    }
    sqlite3_reset(mSelectAll);
    if (rc == SQLITE_DONE)
        return true;
    error = sqlite3_errstr(rc);
    return false;
}

bool PrefsDatabase::Run(sqlite3_stmt* stmt, std::string& error)
{
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        error = sqlite3_errmsg(mDb);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

bool PrefsDatabase::Write(const std::vector<PrefChange>& changes, std::string& error)
{
    if (!writable()) {
        error = "opened read-only";
        return false;
    }
    if (!Run(mBegin, error))
        return false;
    bool ok = true;
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
        if (it->kind == PrefChange::Kind::Clear) {
            ok = Run(mDeleteAll, error);
            continue;
        }
        sqlite3_stmt* stmt = it->kind == PrefChange::Kind::Set ? mUpsert : mDelete;
        BindText(stmt, 1, it->key);
        if (it->kind == PrefChange::Kind::Set) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(TypeOf(it->value)));
            BindValue(stmt, 3, it->value);
            sqlite3_bind_int64(stmt, 4, PrefChecksum(it->key, it->value));
        }
        ok = Run(stmt, error);
    }
    std::int64_t commits = mCommits;
    if (ok) {
        ok = sqlite3_step(mCount) == SQLITE_ROW;
        if (ok)
            commits = sqlite3_column_int64(mCount, 0);
        else
            error = sqlite3_errmsg(mDb);
        sqlite3_reset(mCount);
    }
    if (ok && Run(mCommit, error)) {
        mCommits = commits;
        WriteCommitRecord(mPath, commits);
        // Best effort: a reader in the way or a full disk leaves the log as it is, still durable.
        if (mWalPages >= CHECKPOINT_PAGES &&
            sqlite3_wal_checkpoint_v2(mDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK)
            mWalPages = 0;
        return true;
    }
    // A failed COMMIT may already have rolled back; a second ROLLBACK would only report that.
    if (!sqlite3_get_autocommit(mDb)) {
        sqlite3_step(mRollback);
        sqlite3_reset(mRollback);
    }
    return false;
}

bool PrefsDatabase::HoldingWriteLock(const std::function<void()>& work)
{
    if (!writable())
        return false;
    // Only ever done at open, where a writer holding the lock is not worth waiting long for.
    sqlite3_busy_timeout(mDb, std::min(OPEN_BUSY_TIMEOUT_MS, mBusyTimeoutMs));
    std::string error;
    const bool locked = Run(mBegin, error);
    sqlite3_busy_timeout(mDb, mBusyTimeoutMs);
    if (!locked)
        return false;
    work();
    Run(mRollback, error);
    return true;
}

bool PrefsDatabase::ChangedElsewhere()
{
    if (mAccess == Access::Snapshot)
        return false;
    std::int64_t version = mDataVersion;
    if (sqlite3_step(mDataVersionQuery) == SQLITE_ROW)
        version = sqlite3_column_int64(mDataVersionQuery, 0);
    sqlite3_reset(mDataVersionQuery);
    const bool changed = version != mDataVersion;
    mDataVersion = version;
    return changed;
}

} // namespace engine
