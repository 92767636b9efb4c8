/*
 * Checks how the SQLite store treats its file: values survive a reopening, a file it cannot use is
 * moved aside and replaced by an empty store, and failed writes stay readable until Flush gets
 * them into the file. OpenFile yields the SQLite store itself, while Open yields the general
 * interface and may fall back to a memory store. To see what a later run would see, a test drops
 * its store and opens the path again. The last tests put two connections on one file, and hold
 * queued writes back until a release.
 */
#include "TempDir.h"

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <thread>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs statements over a connection of its own, behind the back of any store open on the path. The
// error text from sqlite3_exec belongs to the caller; sqlite3_free also accepts the null left by a
// success.
void Sql(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only, and the calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A store with enough keys to span several pages, closed so everything is in the main file.
void FillStore(const std::string& path)
{
    auto store = SqlitePrefsStore::OpenFile(path, {PrefsWrites::Queued, {}});
    ASSERT_TRUE(store);
    // 200 values of 100 bytes are 20000 bytes, about five pages of 4096, so the second page that a
    // damage case overwrites is there.
    for (int i = 0; i < 200; ++i)
        store->Set("level" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    // A queued Set returns before its value is in the file, so only the result of Flush shows that
    // all 200 arrived.
    ASSERT_TRUE(store->Flush());
}

// Lists the main files that were moved aside. Their -wal and -shm companions carry the same prefix
// and are left out, so one damaged store counts as one file.
std::vector<fs::path> AsideFiles(const fs::path& dir)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 can match only at the start, which makes it a prefix test.
        if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

TEST(SqlitePrefsStore, ValuesSurviveReopening)
{
    prefs_test::TempDir dir;
    const std::string path = dir.File("nested/deeper/prefs.sqlite3"); // parent folders are created
    {
        auto store = SqlitePrefsStore::OpenFile(path);
        ASSERT_TRUE(store);
        store->Set("stars", 3);
        store->Set("volume", 0.7f);
        store->Set("nan", std::numeric_limits<float>::quiet_NaN());
        store->Set("name", std::string("Hive"));
        store->Set("gone", 1);
        // The reopened store must not bring this key back from the write before it.
        store->Delete("gone");
    }
    auto store = SqlitePrefsStore::OpenFile(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get("stars"), std::optional<PrefValue>(3));
    EXPECT_EQ(store->Get("volume"), std::optional<PrefValue>(0.7f));
    // value() throws on a missing key and std::get on another type, so this line checks presence
    // and type along with the NaN.
    EXPECT_TRUE(std::isnan(std::get<float>(store->Get("nan").value())));
    EXPECT_EQ(store->Get("name"), std::optional<PrefValue>(std::string("Hive")));
    EXPECT_FALSE(store->Get("gone"));
}

TEST(SqlitePrefsStore, DamagedFileIsKeptAsideAndReplacedByAnEmptyStore)
{
    const struct
    {
        const char* name;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"truncated", [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); }},
        {"garbage",
         [](const std::string& path) {
             std::string bytes(fs::file_size(path), '\0');
             // A fixed formula gives the same garbage in every run: byte 0 is 13, byte 1 is 7932 %
             // 251 = 151.
             for (std::size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 7919u + 13u) % 251u);
             prefs_test::WriteBytes(path, bytes);
         }},
        {"header wiped",
         [](const std::string& path) {
             std::string bytes = prefs_test::ReadBytes(path);
             // The first 100 bytes of an SQLite file are its header; without the signature in it
             // the file is not taken for a database.
             std::fill(bytes.begin(), bytes.begin() + 100, 'x');
             prefs_test::WriteBytes(path, bytes);
         }},
        {"page wiped", // the header is fine; only a later page is damaged
         [](const std::string& path) {
             std::string bytes = prefs_test::ReadBytes(path);
             // Bytes 4096 to 8191 are the second page at a page size of 4096. An opening that
             // looked at nothing but the header would miss this.
             std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\x5a');
             prefs_test::WriteBytes(path, bytes);
         }},
        {"someone else's database",
         [](const std::string& path) {
             // The filled store has to go first, or the scores table would merely be added to it.
             fs::remove(path);
             Sql(path, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
         }},
        {"prefs table of another shape",
         [](const std::string& path) {
             fs::remove(path);
             // The table has the expected name but other columns, so checking that a prefs table
             // exists is not enough.
             Sql(path, "CREATE TABLE prefs (name TEXT, data BLOB);");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::TempDir dir;
        const std::string path = dir.File("prefs.sqlite3");
        FillStore(path);
        c.damage(path);
        // Read after the damage and before the opening, since the file moved aside must hold
        // exactly these bytes.
        const std::string original = prefs_test::ReadBytes(path);

        LogCapture log;
        std::shared_ptr<PrefsStore> store = SqlitePrefsStore::Open(path);
        // A memory store would also pass the checks on entries and on "fresh", so the cast has to
        // rule it out.
        ASSERT_TRUE(std::dynamic_pointer_cast<SqlitePrefsStore>(store)) << "fell back to memory";
        EXPECT_TRUE(store->Entries().empty());
        EXPECT_TRUE(store->Set("fresh", 1));
        EXPECT_EQ(store->Get("fresh"), std::optional<PrefValue>(1));

        const auto aside = AsideFiles(dir.path);
        // This has to stop the test on a mismatch, because aside[0] is used below.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(prefs_test::ReadBytes(aside[0].string()), original);
        EXPECT_TRUE(log.Contains(LogLevel::Error, path));
        EXPECT_TRUE(log.Contains(LogLevel::Error, aside[0].string()));

        store.reset();
        // A second capture keeps the errors of the first opening out of the count: the replacement
        // store must open without a single log line.
        LogCapture reopenLog;
        auto reopened = SqlitePrefsStore::OpenFile(path);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->Get("fresh"), std::optional<PrefValue>(1));
        EXPECT_TRUE(reopenLog.lines.empty());
        EXPECT_EQ(AsideFiles(dir.path).size(), 1u);
    }
}

TEST(SqlitePrefsStore, AsideNamesNeverOverwriteEarlierOnes)
{
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    LogCapture log;
    for (const char* bytes : {"first garbage", "second garbage"}) {
        prefs_test::WriteBytes(path, std::string(bytes) + std::string(600, '!'));
        // The returned store is a temporary, closed before the next round overwrites the file. The
        // rounds follow at once, so a name made from a coarse clock alone would come out the same
        // twice.
        ASSERT_TRUE(SqlitePrefsStore::OpenFile(path));
    }
    // Six characters tell the files apart, "first " with its space and "second". A set is used
    // because directory_iterator promises no order.
    std::set<std::string> kept;
    for (const auto& file : AsideFiles(dir.path))
        kept.insert(prefs_test::ReadBytes(file.string()).substr(0, 6));
    EXPECT_EQ(kept, (std::set<std::string>{"first ", "second"}));
}

TEST(SqlitePrefsStore, UnwritableLocationFallsBackToMemory)
{
    prefs_test::TempDir dir;
    prefs_test::WriteBytes(dir.File("not-a-folder"), "x");
    // The parent in this path is a plain file, so neither the folder nor the database can be
    // created.
    const std::string path = dir.File("not-a-folder/prefs.sqlite3");

    LogCapture log;
    std::shared_ptr<PrefsStore> store = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(std::dynamic_pointer_cast<MemoryPrefsStore>(store));
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    EXPECT_TRUE(store->Set("a", 1));
    EXPECT_EQ(store->Get("a"), std::optional<PrefValue>(1));
    // The file in the way is not a store and must be left as it was.
    EXPECT_EQ(prefs_test::ReadBytes(dir.File("not-a-folder")), "x");
}

TEST(SqlitePrefsStore, FailedWritesStayReadableAndAreRetried)
{
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    auto store = SqlitePrefsStore::OpenFile(path);
    ASSERT_TRUE(store);
    store->Set("kept", 1);

    // Another process takes the table away under the running game.
    Sql(path, "ALTER TABLE prefs RENAME TO hidden;");
    LogCapture log;
    // Without options a write is tried before Set returns, so false means that the value is not in
    // the file, though it is kept for reads and for a later try.
    EXPECT_FALSE(store->Set("coins", 50));
    EXPECT_FALSE(store->Set("stars", 2));
    EXPECT_FALSE(store->Delete("kept"));
    EXPECT_EQ(log.Count("failed"), 1); // logged once, not once per write
    EXPECT_EQ(store->Get("coins"), std::optional<PrefValue>(50));
    // The failed delete counts for reads at once, although the row still exists in the table now
    // called hidden. That leaves coins and stars as the two entries.
    EXPECT_FALSE(store->Get("kept"));
    EXPECT_EQ(store->Entries().size(), 2u);

    Sql(path, "ALTER TABLE hidden RENAME TO prefs;");
    // With the table back, Flush writes the two waiting values and carries out the waiting delete.
    EXPECT_TRUE(store->Flush());
    store.reset();
    auto reopened = SqlitePrefsStore::OpenFile(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->Get("coins"), std::optional<PrefValue>(50));
    EXPECT_EQ(reopened->Get("stars"), std::optional<PrefValue>(2));
    EXPECT_FALSE(reopened->Get("kept"));
}

TEST(SqlitePrefsStore, RowsWhoseValueDoesNotMatchTheirTypeReadAsMissing)
{
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    // A store of the schema before checksums, which any value could be written into.
    Sql(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID; "
              "INSERT INTO prefs VALUES ('text-as-int', 0, 'abc'), ('too-big', 0, 4294967296), "
              "('unknown-type', 7, 1), ('good', 0, 5);");

    LogCapture log;
    auto store = SqlitePrefsStore::OpenFile(path);
    ASSERT_TRUE(store);
    // 4294967296 is 2^32; cut down to 32 bits it would read as 0, which looks like a real value,
    // so it has to count as missing.
    for (const char* key : {"text-as-int", "too-big", "unknown-type"})
        EXPECT_FALSE(store->Get(key)) << key;
    EXPECT_FALSE(store->Get("text-as-int"));
    // The key was read twice above, yet it may be logged only once.
    EXPECT_EQ(log.Count("text-as-int"), 1);
    ASSERT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(store->Entries()[0].key, "good");
}

TEST(SqlitePrefsStore, ChangesFromAnotherConnectionAreSeen)
{
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    auto game = SqlitePrefsStore::OpenFile(path);
    auto tool = SqlitePrefsStore::OpenFile(path);
    ASSERT_TRUE(game && tool);
    game->Set("a", 1);
    tool->Set("a", 2);
    // The game's own last write was 1, so a copy kept from that write would be stale here.
    EXPECT_EQ(game->Get("a"), std::optional<PrefValue>(2));
}

} // namespace

namespace {

// The game's store reads from memory; what `tumbla prefs` writes beside it still shows up.
TEST(SqlitePrefsStore, ChangesFromAnotherConnectionReachTheGamesView)
{
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    auto game = SqlitePrefsStore::OpenFile(path, {PrefsWrites::Queued, {}});
    auto tool = SqlitePrefsStore::OpenFile(path);
    ASSERT_TRUE(game && tool);
    game->Set("mine", 1);
    ASSERT_TRUE(tool->Set("theirs", 2));
    game->Set("mine", 3); // not written yet, perhaps, when the tool's change is taken in
    // The change arrives in its own time, so this polls up to 500 times at 10 ms, about 5 seconds,
    // and stops as soon as the key shows.
    for (int i = 0; i < 500 && !game->Get("theirs"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(game->Get("theirs"), std::optional<PrefValue>(2));
    // Taking in the tool's change must not bring back the 1 that the file may still hold for this
    // key.
    EXPECT_EQ(game->Get("mine"), std::optional<PrefValue>(3));
    ASSERT_TRUE(game->Flush());
    EXPECT_EQ(tool->Get("mine"), std::optional<PrefValue>(3));
}

} // namespace

// Writes made under a hold reach the writer together: none of them is durable before the
// release, and both are after it, in one transaction.
TEST(SqlitePrefsStore, HeldWritesBecomeDurableTogether)
{
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    {
        auto store = SqlitePrefsStore::OpenFile(path, {PrefsWrites::Queued, {}});
        ASSERT_TRUE(store);
        store->Set("before", 1);
        ASSERT_TRUE(store->Flush());
        const std::uint64_t durable = store->Durable();
        store->Hold();
        store->Set("WM_PENDING_COINS", 50);
        store->Hold(); // holds nest
        store->Set("WM_LEVEL", 2);
        // Ends the inner hold only; the outer one still keeps both writes back.
        store->Release();
        EXPECT_EQ(store->Get("WM_LEVEL"), std::optional<PrefValue>(2)) << "reads see held writes at once";
        // Gives the writer thread time to run. Without the pause, an unchanged count could just
        // mean that it had not got round to the writes.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(store->Durable(), durable);
        store->Release();
        ASSERT_TRUE(store->Flush());
        // Equal counts mean that no accepted write is still waiting.
        EXPECT_EQ(store->Durable(), store->Accepted());
    }
    auto store = SqlitePrefsStore::OpenFile(path);
    EXPECT_EQ(store->Get("WM_PENDING_COINS"), std::optional<PrefValue>(50));
    EXPECT_EQ(store->Get("WM_LEVEL"), std::optional<PrefValue>(2));
}
