/*
 * Keeps a store from writing while the game plays on, then lifts the trouble and checks that the
 * run's changes reach the file. The faults are static switches in FaultVfs, which make files
 * read-only or limit the bytes that may be added, and a second process that holds a real SQLite
 * lock. New values are readable at once, Flush or Save tells whether they are stored, and a later
 * call writes what was waiting. FaultVfs::Install comes before any opening under its name, and the
 * switches are put back because they outlast a test.
 */
#include "FaultVfs.h"
#include "StoreFixtures.h"
#include "TempDir.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace engine;
using prefs_test::FaultVfs;

namespace {

// The timeout is how long SQLite waits for a lock held elsewhere. The table test passes 50 ms, so
// a Save that is bound to fail under a lock does not wait the full 2 seconds.
SqlitePrefsOptions Queued(int busyTimeoutMs = 2000)
{
    return {PrefsWrites::Queued, {FaultVfs::NAME, busyTimeoutMs}};
}

// The store a previous run left: progress at level 7.
void LeaveProgress(const std::string& path)
{
    auto store = SqlitePrefsStore::OpenFile(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Set("level", 7));
}

// Counts error lines that name the path, so messages at other levels do not disturb the checks for
// exactly one. Each comparison adds 0 or 1.
int ErrorsAbout(const LogCapture& log, const std::string& path)
{
    int count = 0;
    for (const auto& line : log.lines)
        count += line.level == LogLevel::Error && line.message.find(path) != std::string::npos;
    return count;
}

struct Fault
{
    const char* name;
    // Starts the fault; the returned function ends it.
    std::function<std::function<void()>(const std::string& path)> start;
};

// In each row the stored data is intact and only access to it is hindered, so the store must be
// neither moved aside nor replaced.
const Fault UNWRITABLE[] = {
    {"read-only folder (injected: files open read-only, none can be created)",
     [](const std::string&) {
         FaultVfs::readOnly = true;
         return std::function<void()>([] { FaultVfs::readOnly = false; });
     }},
    {"full disk (injected: no byte may be added)",
     [](const std::string&) {
         // 0 allows no growth at all, and -1 lifts the limit.
         FaultVfs::freeBytes = 0;
         return std::function<void()>([] { FaultVfs::freeBytes = -1; });
     }},
    {"another process holds the write lock",
     [](const std::string& path) {
         // The returned function captures this pointer and so keeps the other process, and its
         // lock, alive after start has returned.
         auto other = std::make_shared<prefs_test::OtherProcess>(path, prefs_test::HOLD_WRITE_LOCK);
         EXPECT_TRUE(other->started);
         return std::function<void()>([other] { other->Stop(); });
     }},
    {"another process holds an exclusive lock (readers too are kept out)",
     [](const std::string& path) {
         auto other = std::make_shared<prefs_test::OtherProcess>(path, prefs_test::HOLD_EXCLUSIVE_LOCK);
         EXPECT_TRUE(other->started);
         return std::function<void()>([other] { other->Stop(); });
     }},
};

TEST(StoreFaults, AnIntactStoreIsPlayedOnWhileItCannotBeWrittenAndTakesTheRunsChangesAfterwards)
{
    for (const auto& fault : UNWRITABLE) {
        SCOPED_TRACE(fault.name);
        FaultVfs::Install();
        prefs_test::TempDir dir;
        const std::string path = dir.File("prefs.sqlite3");
        LeaveProgress(path);
        // The fault begins before the store is opened, so the opening too has to manage without
        // writing.
        auto end = fault.start(path);

        LogCapture log;
        auto store = SqlitePrefsStore::OpenFile(path, Queued(50));
        ASSERT_TRUE(store);
        // The empty deleter lets PlayerPrefs use the store without owning it, so that
        // store.reset() below really closes it.
        PlayerPrefs::SetStore(std::shared_ptr<PrefsStore>(store.get(), [](PrefsStore*) {}));
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 7) << "the stored progress is ignored";
        PlayerPrefs::SetInt("level", 8);
        PlayerPrefs::SetInt("coins", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 8);
        EXPECT_FALSE(PlayerPrefs::Save());
        PlayerPrefs::SetInt("coins", 4);
        // This is the same trouble as before, so it must add neither a log line nor a second
        // notice.
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_FALSE(store->Saving());
        EXPECT_EQ(ErrorsAbout(log, path), 1) << "said once in the log";
        EXPECT_FALSE(PlayerPrefs::TakeNotice().empty());
        EXPECT_TRUE(PlayerPrefs::TakeNotice().empty()) << "shown once on screen";

        end();
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_TRUE(store->Saving());
        EXPECT_TRUE(log.Contains(LogLevel::Info, "writable again"));
        EXPECT_TRUE(PlayerPrefs::TakeNotice().empty());
        // Has to come before the reset: PlayerPrefs holds a pointer that does not keep the store
        // alive and would be left dangling.
        PlayerPrefs::SetStore(nullptr);
        store.reset();

        auto reopened = SqlitePrefsStore::OpenFile(path);
        ASSERT_TRUE(reopened);
        // 8 replaced the stored 7 during the fault, and 4 is the later of two values for coins;
        // what is retried must be the latest value.
        EXPECT_EQ(reopened->Get("level"), std::optional<PrefValue>(8));
        EXPECT_EQ(reopened->Get("coins"), std::optional<PrefValue>(4));
    }
}

TEST(StoreFaults, ANewProblemIsNoticedAgainAfterARecovery)
{
    FaultVfs::Install();
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    auto store = SqlitePrefsStore::OpenFile(path, Queued());
    ASSERT_TRUE(store);
    LogCapture log;
    std::uint64_t lastId = 0;
    for (int round = 0; round < 2; ++round) {
        FaultVfs::freeBytes = 0;
        store->Set("round", round);
        EXPECT_FALSE(store->Flush());
        // Ids grow, so a larger one marks a new problem even where the text is the same.
        EXPECT_GT(store->Notice().id, lastId);
        lastId = store->Notice().id;
        FaultVfs::freeBytes = -1;
        EXPECT_TRUE(store->Flush());
        EXPECT_TRUE(store->Notice().text.empty());
    }
    // One error for each round: a recovery allows the next failure to be logged again.
    EXPECT_EQ(ErrorsAbout(log, path), 2);
}

// The write-ahead log grows by a page or more per transaction until a checkpoint folds it back;
// SQLite's own checkpoint comes at 1000 pages (4 MiB), long after a nearly full disk is full.
TEST(StoreFaults, ANearlyFullDiskTakesEveryWriteThatFits)
{
    FaultVfs::Install();
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    auto store = SqlitePrefsStore::OpenFile(path, {PrefsWrites::Synchronous, {FaultVfs::NAME}});
    ASSERT_TRUE(store);
    // Written while space is unlimited, so the store's first write is not charged to the limit set
    // below.
    ASSERT_TRUE(store->Set("warm", 0));
    // 192 KiB are 48 pages of 4096 bytes. At a page or more per write, 400 writes would take at
    // least 1600 KiB if the log were never folded back.
    FaultVfs::freeBytes = 192 * 1024; // far more than 400 small values need
    int stored = 0;
    for (int i = 0; i < 400; ++i)
        stored += store->Set("level" + std::to_string(i), i);
    EXPECT_EQ(stored, 400);
    EXPECT_TRUE(store->Saving());
    store.reset();
    FaultVfs::freeBytes = -1;
    auto reopened = SqlitePrefsStore::OpenFile(path);
    ASSERT_TRUE(reopened);
    // The 400 levels and "warm".
    EXPECT_EQ(reopened->Entries().size(), 401u);
}

TEST(StoreFaults, AWriteThatDoesNotFitIsKeptAndRetried)
{
    FaultVfs::Install();
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    auto store = SqlitePrefsStore::OpenFile(path, {PrefsWrites::Synchronous, {FaultVfs::NAME}});
    ASSERT_TRUE(store);
    FaultVfs::freeBytes = 0;
    LogCapture log;
    EXPECT_FALSE(store->Set("big", std::string(20000, 'x')));
    EXPECT_EQ(store->Get("big"), std::optional<PrefValue>(std::string(20000, 'x')));
    EXPECT_FALSE(store->Flush());
    FaultVfs::freeBytes = -1;
    EXPECT_TRUE(store->Flush());
    store.reset();
    EXPECT_EQ(SqlitePrefsStore::OpenFile(path)->Get("big"), std::optional<PrefValue>(std::string(20000, 'x')));
}

// With another process holding the write lock, a durable write waits out the busy timeout (2 s)
// and fails. The game's writes go through the writer thread: they return at once and are
// written when the lock is free. (The bound below is the busy timeout, not a speed goal: the
// benchmark measures the cost.)
TEST(StoreFaults, ABusyStoreNeverHoldsUpAWrite)
{
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    LeaveProgress(path);
    // The lock is in place before the game's store is opened, so the opening must also succeed
    // under it.
    prefs_test::OtherProcess other(path, prefs_test::HOLD_WRITE_LOCK);
    ASSERT_TRUE(other.started);
    auto store = SqlitePrefsStore::OpenFile(path, {PrefsWrites::Queued, {}});
    ASSERT_TRUE(store);

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(store->Set("coins", i));
        EXPECT_EQ(store->Get("coins"), std::optional<PrefValue>(i));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Each Set counts, even ten on the same key.
    EXPECT_EQ(store->Accepted(), 10u);
    EXPECT_EQ(store->Durable(), 0u) << "reported durable while the lock is held";

    other.Stop();
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->Durable(), 10u);
    // i ends at 9, so any other value would mean that a write was lost or applied out of order.
    EXPECT_EQ(SqlitePrefsStore::OpenFile(path)->Get("coins"), std::optional<PrefValue>(9));
}

} // namespace
