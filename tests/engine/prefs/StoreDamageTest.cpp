/*
 * Damages the files of a store and checks what the next opening saves, drops and logs. A changed
 * row fails its checksum and reads as absent, a write-ahead log that lost commits is reported and
 * copied, and a main file that cannot be used is moved aside with its companions. The writing
 * store is closed or killed first, then raw bytes are changed, and the path is opened again under
 * a LogCapture. One test also follows a store from before checksums through its migration, after
 * which damage to it is caught as well.
 */
#include "FaultVfs.h"
#include "StoreFixtures.h"
#include "TempDir.h"

#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Flips the lowest bit of the byte `offset` bytes after the one place `marker` is in the file.
void FlipAfter(const std::string& file, const std::string& marker, std::size_t offset)
{
    std::string bytes = prefs_test::ReadBytes(file);
    const std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos) << marker;
    // With two matches it would be unclear whether the flipped byte is in the live row or in a
    // leftover copy.
    ASSERT_EQ(bytes.find(marker, at + 1), std::string::npos) << marker << " is in the file twice";
    bytes[at + offset] ^= 1;
    prefs_test::WriteBytes(file, bytes);
}

bool ErrorNames(const LogCapture& log, const std::string& fragment)
{
    return log.Contains(LogLevel::Error, fragment);
}

TEST(StoreDamage, AValueWhoseBytesChangedReadsAsAbsentAndIsLoggedWithItsKey)
{
    const struct
    {
        const char* name;
        const char* marker; // where in the file
        // Counted from the start of the marker. In "zz-coins-marker" 14 is the last letter, and
        // the flip turns r (0x72) into s (0x73); "int-marker-key" is 14 characters long, so there
        // it is the first byte after the key.
        std::size_t offset;
        const char* key;    // the key that must now read as absent
        // Differs from the key asked for when the key itself is hit: the row then calls itself
        // zz-coins-markes, and the log can name only what it reads.
        const char* logged; // the key the log names
    } cases[] = {
        {"a byte of a string", "Queen Bee of the Hive", 6, "name", "name"},
        {"a byte of an int", "int-marker-key", 14, "int-marker-key", "int-marker-key"},
        {"a byte of a key", "zz-coins-marker", 14, "zz-coins-marker", "zz-coins-markes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::TempDir dir;
        const std::string path = dir.File("prefs.sqlite3");
        {
            auto store = SqlitePrefsStore::OpenFile(path);
            ASSERT_TRUE(store);
            store->Set("name", std::string("Queen Bee of the Hive"));
            store->Set("int-marker-key", 123456);
            store->Set("zz-coins-marker", 5);
            store->Set("level", 7);
        }
        // The store has to be closed by now. Closing folds the write-ahead log into the main file,
        // and before that the marker might be in the -wal file alone.
        FlipAfter(path, c.marker, c.offset);

        LogCapture log;
        auto store = SqlitePrefsStore::OpenFile(path);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->Get(c.key)) << "a damaged value was used";
        EXPECT_TRUE(ErrorNames(log, "'" + std::string(c.logged) + "' fails its checksum"));
        EXPECT_EQ(store->Get("level"), std::optional<PrefValue>(7));
        // Four rows were written and one is damaged; the other three must not suffer for it.
        EXPECT_EQ(store->Entries().size(), 3u);
    }
}

// The schema before checksums: a store an older game left.
constexpr const char* OLD_STORE =
    "PRAGMA journal_mode = WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID; INSERT INTO prefs VALUES ('level', 0, 5), ('name', 2, 'Bumble Bee of old'), ('volume', 1, 0.5);";

TEST(StoreDamage, AStoreWithoutChecksumsOpensAndGainsThem)
{
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    ASSERT_TRUE(prefs_test::Sql(path, OLD_STORE));
    {
        // Read-only, it cannot be migrated, and is read as it is.
        prefs_test::FaultVfs::Install();
        prefs_test::FaultVfs::readOnly = true;
        // The name in the options sends this store's file access through FaultVfs, which is what
        // makes the read-only switch take effect.
        auto store = SqlitePrefsStore::OpenFile(path, {PrefsWrites::Synchronous, {prefs_test::FaultVfs::NAME}});
        ASSERT_TRUE(store);
        EXPECT_EQ(store->Get("level"), std::optional<PrefValue>(5));
        // The switch is static and outlives this block, so it is put back before the path is
        // opened for writing.
        prefs_test::FaultVfs::readOnly = false;
    }
    {
        // This opening can write, so it is the one that gives the three old rows their checksums;
        // the flip further down relies on that.
        auto store = SqlitePrefsStore::OpenFile(path);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->Get("level"), std::optional<PrefValue>(5));
        EXPECT_EQ(store->Get("name"), std::optional<PrefValue>(std::string("Bumble Bee of old")));
        EXPECT_EQ(store->Get("volume"), std::optional<PrefValue>(0.5f));
    }
    FlipAfter(path, "Bumble Bee of old", 3);
    LogCapture log;
    auto store = SqlitePrefsStore::OpenFile(path);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->Get("name")) << "the migrated rows carry no checksum";
    EXPECT_EQ(store->Get("level"), std::optional<PrefValue>(5));
}

// A game that wrote three values and was killed: they are in the -wal file only.
void CrashAfterThreeWrites(const std::string& path)
{
    {
        // A first run that closes normally puts level into the main file, where later damage to
        // the -wal file cannot reach it.
        auto store = SqlitePrefsStore::OpenFile(path);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set("level", 7));
    }
    // A process of its own can end with its store still open. Closing the store normally would
    // checkpoint the log and remove it.
    const pid_t child = fork();
    if (child == 0) {
        auto store = SqlitePrefsStore::OpenFile(path);
        const bool ok = store && store->Set("a", 1) && store->Set("b", 2) && store->Set("c", 3);
        // _exit runs no destructors and no exit handlers, so the store is never closed. The status
        // tells the parent whether all three writes were reported as stored.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

// Sizes from SQLite's write-ahead log format: one 32-byte file header, then frames of a 24-byte
// header and one page each. The first page therefore starts at byte 32 + 24 = 56.
constexpr std::size_t WAL_HEADER = 32;
constexpr std::size_t FRAME_HEADER = 24;

TEST(StoreDamage, AWriteAheadLogThatLosesCommitsIsNoticed)
{
    // Byte 56 + 200 = 256 lies in the first page. Frame checksums build on those before them, so
    // reading the log stops at the first frame and all three commits are lost.
    const auto flipFirstPage = [](std::string& wal) { wal[WAL_HEADER + FRAME_HEADER + 200] ^= 1; };
    // A frame is 24 + 4096 = 4120 bytes, so taking off 100 leaves the last one incomplete and
    // costs only the last commit.
    const auto cutLastFrame = [](std::string& wal) { wal.resize(wal.size() - 100); };
    // Byte 20 is inside the file header, which has a checksum of its own, so after that flip no
    // frame counts. Cutting 4096 + 10 bytes removes the last page whole and leaves 14 of the 24
    // bytes of its header.
    const struct
    {
        const char* name;
        std::function<void(std::string& wal)> damage;
        bool keepNote; // the commit count noted beside the store survives
        bool lost;     // committed rows are lost
        // Equal to lost except in the last row, where only the noted count could tell a lost
        // commit from an unfinished one.
        bool noticed;
    } cases[] = {
        {"intact", [](std::string&) {}, true, false, false},
        {"a byte of the first page flipped", flipFirstPage, true, true, true},
        {"a byte of the first page flipped, note lost too", flipFirstPage, false, true, true},
        {"a byte of the header flipped, note lost too", [](std::string& wal) { wal[20] ^= 1; }, false, true, true},
        {"the last frame cut short", cutLastFrame, true, true, true},
        {"cut inside a frame header", [](std::string& wal) { wal.resize(wal.size() - 4096 - 10); }, true, true, true},
        // Just what a game killed in the middle of its last commit leaves: no alarm without the note.
        {"the last frame cut short, note lost too", cutLastFrame, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::TempDir dir;
        const std::string path = dir.File("prefs.sqlite3");
        CrashAfterThreeWrites(path);
        std::string wal = prefs_test::ReadBytes(path + "-wal");
        c.damage(wal);
        prefs_test::WriteBytes(path + "-wal", wal);
        if (!c.keepNote)
            fs::remove(path + ".commits");

        LogCapture log;
        auto store = SqlitePrefsStore::OpenFile(path);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->Get("level"), std::optional<PrefValue>(7));
        const bool allThere = store->Get("a") && store->Get("b") && store->Get("c");
        EXPECT_EQ(allThere, !c.lost);
        EXPECT_EQ(ErrorNames(log, "committed write"), c.noticed);
        bool copyKept = false;
        // Compares with the damaged bytes as they were put on disk, since the opening may change
        // or remove the live log. One matching file is enough.
        for (const auto& entry : fs::directory_iterator(dir.path))
            copyKept |= entry.path().filename().string().rfind("prefs.sqlite3-wal.damaged-", 0) == 0 &&
                        prefs_test::ReadBytes(entry.path().string()) == wal;
        EXPECT_EQ(copyKept, c.noticed);
    }
}

TEST(StoreDamage, AStoreMovedAsideTakesItsLogAndSharedMemoryFilesWithIt)
{
    const struct
    {
        const char* name;
        std::function<void(const std::string& path)> damage;
    } cases[] = {
        {"header wiped",
         [](const std::string& path) {
             std::string bytes = prefs_test::ReadBytes(path);
             std::fill(bytes.begin(), bytes.begin() + 100, 'x');
             prefs_test::WriteBytes(path, bytes);
         }},
        {"truncated to half a page", [](const std::string& path) { fs::resize_file(path, 2048); }},
        {"a folder in its place",
         [](const std::string& path) {
             // The path is now a folder, which SQLite cannot open, while the -wal and -shm files
             // still stand beside it.
             fs::remove(path);
             fs::create_directory(path);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::TempDir dir;
        const std::string path = dir.File("prefs.sqlite3");
        CrashAfterThreeWrites(path);
        // Taken before the opening, so that the log can be compared byte for byte under its new
        // name.
        const std::string wal = prefs_test::ReadBytes(path + "-wal");
        ASSERT_TRUE(fs::exists(path + "-shm"));
        c.damage(path);

        LogCapture log;
        auto store = SqlitePrefsStore::OpenFile(path);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->Entries().empty()) << "the old log was replayed into the fresh store";
        EXPECT_TRUE(store->Set("fresh", 1));
        std::string aside;
        for (const auto& entry : fs::directory_iterator(dir.path)) {
            const std::string name = entry.path().filename().string();
            // Picks the main file alone, because -wal and -shm are appended to this name below.
            if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                aside = entry.path().string();
        }
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(ErrorNames(log, aside));
        EXPECT_EQ(prefs_test::ReadBytes(aside + "-wal"), wal);
        EXPECT_TRUE(fs::exists(aside + "-shm"));
    }
}

} // namespace
