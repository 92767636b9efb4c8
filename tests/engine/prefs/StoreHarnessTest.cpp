// The store on a bad day: random kills during writes, and damage of every kind, each case
// either detected (logged, and the store usable again) or harmless (every value as it was).
// Prints its figures.
#include "FaultVfs.h"
#include "StoreFixtures.h"
#include "TempDir.h"

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>

using namespace engine;
using prefs_test::FaultVfs;
namespace fs = std::filesystem;

namespace {

// The kill test also uses this as its bar: the highest acknowledged number must exceed it, so on
// average more than one new number per kill has to get through.
constexpr int KILL_ROUNDS = 60;

// The child: the game's queued store, writing "k<i>" = i for i = first, first + 1, ... and
// reporting each i once the store says it is durable, until it is killed.
[[noreturn]] void PlayUntilKilled(const std::string& path, std::int32_t first, int reportFd)
{
    auto store = SqlitePrefsStore::OpenFile(path, {PrefsWrites::Queued, {}});
    if (!store)
        _exit(2);
    // Each entry pairs the value of Accepted() after a number was written with that number.
    // Entries stay in write order, so looking at the front is enough.
    std::deque<std::pair<std::uint64_t, std::int32_t>> unconfirmed;
    for (std::int32_t i = first;; ++i) {
        store->Set("n", i);
        store->Set("k" + std::to_string(i), i);
        // Read after both Set calls, so the mark covers "k<i>" as well as "n". Taken earlier, it
        // could let a number be reported before its own value is durable.
        unconfirmed.emplace_back(store->Accepted(), i);
        // A gap above 64 forces a Flush, which keeps the writer from running ever further ahead of
        // what it may report.
        if (store->Accepted() - store->Durable() > 64)
            store->Flush();
        // With entries marked 2, 4 and 6 and Durable() at 4, the first two numbers are reported
        // and the third waits for a later pass.
        while (!unconfirmed.empty() && unconfirmed.front().first <= store->Durable()) {
            // A pipe keeps so small a write in one piece, so a kill cannot leave half a number for
            // ReadReport.
            if (write(reportFd, &unconfirmed.front().second, sizeof(std::int32_t)) != sizeof(std::int32_t))
                _exit(4);
            unconfirmed.pop_front();
        }
        // Leaving by itself is a failure here: KillWhileWriting expects death by signal and
        // reports this exit status otherwise.
        if (!store->Saving())
            _exit(3);
    }
}

TEST(StoreHarness, KillsDuringWritesLoseNoAcknowledgedWrite)
{
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    // Holds what this process logs. The forked writers work on their own copy of memory, so the
    // last loop judges the reopening after each kill, not the writing.
    LogCapture log;
    int lost = 0;
    int unreadable = 0;
    const std::int32_t acknowledged = prefs_test::KillWhileWriting(
        KILL_ROUNDS, 40, [&](std::int32_t first, int fd) { PlayUntilKilled(path, first, fd); },
        [&](std::int32_t sofar) {
            // The writer has been reaped by now, so none of its locks remain. A store that opens
            // but is not Saving() counts as unreadable too.
            auto store = SqlitePrefsStore::OpenFile(path);
            if (!store || !store->Saving()) {
                ++unreadable;
                return;
            }
            // Starts at 0 in every round, so a later kill must not harm earlier values either.
            // Writers resume above the acknowledged number and never rewrite these keys, so one
            // lost value is counted again in each later round.
            for (std::int32_t i = 0; i <= sofar; ++i)
                lost += store->Get("k" + std::to_string(i)) != std::optional<PrefValue>(i);
        });
    std::cout << "store harness: " << KILL_ROUNDS << " kills during queued writes, " << acknowledged + 1
              << " acknowledged writes, " << lost << " lost, " << unreadable << " unreadable stores\n";
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(unreadable, 0);
    EXPECT_GT(acknowledged, KILL_ROUNDS); // the kills did land between writes
    for (const auto& line : log.lines)
        EXPECT_NE(line.level, LogLevel::Error) << line.message;
}

// The progress a run leaves: enough values to fill several pages, some of them still in the
// write-ahead log when the file is damaged (`withLog`), as after a crash.
PrefRows LeaveProgress(const std::string& path, bool withLog)
{
    PrefRows progress;
    auto store = SqlitePrefsStore::OpenFile(path, {PrefsWrites::Queued, {}});
    for (int i = 0; i < 60; ++i) {
        // Mixes the value types: level0 is the int 0, level1 the float 0.5, level2 forty times
        // 'c', level3 the int 3 and so on.
        const PrefValue value = i % 3 == 0   ? PrefValue{i}
                                : i % 3 == 1 ? PrefValue{i * 0.5f}
                                             : PrefValue{std::string(40, static_cast<char>('a' + i % 26))};
        store->Set("level" + std::to_string(i), value);
        progress.emplace("level" + std::to_string(i), value);
    }
    EXPECT_TRUE(store->Flush());
    // Closed before the fork below, because an open SQLite connection must not be carried into a
    // child process.
    store.reset();
    if (withLog) {
        const pid_t child = fork();
        if (child == 0) {
            auto crashing = SqlitePrefsStore::OpenFile(path);
            for (int i = 0; i < 3; ++i)
                crashing->Set("late" + std::to_string(i), i);
            // Skips destructors, so the store is never closed properly and its log is not folded
            // in by a last close.
            _exit(0);
        }
        waitpid(child, nullptr, 0);
        // What the child did to its memory is not visible here, so the parent enters the same
        // three values itself.
        for (int i = 0; i < 3; ++i)
            progress.emplace("late" + std::to_string(i), i);
    }
    return progress;
}

void FlipByte(const std::string& file, std::size_t at)
{
    std::string bytes = prefs_test::ReadBytes(file);
    if (bytes.empty())
        return;
    // Wraps the position into the file and flips exactly one bit, so the content surely changes.
    // In a file of 4096 bytes, 4099 hits byte 3 and flips bit 3. The empty file is left out above
    // because the modulo would divide by zero.
    bytes[at % bytes.size()] ^= static_cast<char>(1u << (at % 8));
    prefs_test::WriteBytes(file, bytes);
}

struct Damage
{
    // Also the tally key: cases of equal kind share one printed row, as the five truncations do.
    std::string kind;
    bool withLog;
    // Damages the store at `path`; returns what ends a fault that lasts (null for none).
    std::function<std::function<void()>(const std::string& path)> apply;
    bool fileIntact; // the stored progress is all there and must be read
};

// Only builds the list, 107 cases in all; no file is touched until the test calls `apply` on a
// fresh store.
std::vector<Damage> EveryDamage()
{
    std::vector<Damage> cases;
    // For damage done once: the wrapper returns null, so the test has no fault to end before it
    // writes again.
    auto add = [&cases](std::string kind, bool withLog, bool fileIntact, auto apply) {
        cases.push_back({std::move(kind), withLog,
                         [apply](const std::string& path) -> std::function<void()> {
                             apply(path);
                             return nullptr;
                         },
                         fileIntact});
    };
    // Fraction 0.0 leaves an empty file. The others may end inside a page: 20480 bytes at 0.25
    // become 5120.
    for (double fraction : {0.0, 0.25, 0.5, 0.9})
        add("truncation", false, false, [fraction](const std::string& path) {
            fs::resize_file(path, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(path)) * fraction));
        });
    add("truncation", false, false, [](const std::string& path) { fs::resize_file(path, fs::file_size(path) - 4096); });
    // The fixed seed gives the same positions on every run, so a failing case can be repeated.
    // They are drawn before any file exists, and FlipByte fits them to the real size.
    std::mt19937 rng(20261225);
    for (int i = 0; i < 40; ++i) {
        const std::size_t at = rng();
        add("byte flip in a page", false, false, [at](const std::string& path) { FlipByte(path, at); });
    }
    for (int i = 0; i < 20; ++i) {
        // The header of an SQLite database is its first 100 bytes.
        const std::size_t at = rng() % 100;
        add("byte flip in the file header", false, false, [at](const std::string& path) { FlipByte(path, at); });
    }
    for (int i = 0; i < 20; ++i) {
        const std::size_t at = rng();
        add("byte flip in the write-ahead log", true, false,
            [at](const std::string& path) { FlipByte(path + "-wal", at); });
    }
    for (int i = 0; i < 10; ++i) {
        // The header of an SQLite write-ahead log is its first 32 bytes; the frames follow.
        const std::size_t at = rng() % 32;
        add("byte flip in the write-ahead log header", true, false,
            [at](const std::string& path) { FlipByte(path + "-wal", at); });
    }
    for (std::uintmax_t cut : {1u, 100u, 4000u, 4200u, 9000u})
        add("write-ahead log cut short", true, false, [cut](const std::string& path) {
            const std::string wal = path + "-wal";
            // The sizes are unsigned, so a cut larger than the log must end at 0 instead of
            // wrapping round to a huge size.
            fs::resize_file(wal, fs::file_size(wal) > cut ? fs::file_size(wal) - cut : 0);
        });
    add("a directory in its place", false, false, [](const std::string& path) {
        fs::remove(path);
        fs::create_directory(path);
    });
    add("-wal file deleted", true, false, [](const std::string& path) { fs::remove(path + "-wal"); });

    // For faults that stay until ended: `start` itself returns the function that lifts them. They
    // do not touch the stored rows, hence the `true` for fileIntact.
    auto lasting = [&cases](std::string kind, bool withLog, auto start) {
        cases.push_back({std::move(kind), withLog, start, true});
    };
    lasting("read-only folder (injected)", false, [](const std::string&) {
        // A static flag outlives this lambda and the store, so the returned function has to clear
        // it.
        FaultVfs::readOnly = true;
        return std::function<void()>([] { FaultVfs::readOnly = false; });
    });
    lasting("read-only folder, log not folded in (injected)", true, [](const std::string&) {
        FaultVfs::readOnly = true;
        return std::function<void()>([] { FaultVfs::readOnly = false; });
    });
    lasting("full disk (injected)", false, [](const std::string&) {
        FaultVfs::freeBytes = 0;
        return std::function<void()>([] { FaultVfs::freeBytes = -1; });
    });
    for (const char* sql : {prefs_test::HOLD_WRITE_LOCK, prefs_test::HOLD_EXCLUSIVE_LOCK})
        lasting(sql == prefs_test::HOLD_WRITE_LOCK ? "write lock held by another process"
                                                   : "exclusive lock held by another process",
                false, [sql](const std::string& path) {
                    // std::function needs a copyable target and OtherProcess cannot be copied, so
                    // the lambda shares it. Should the test never call Stop, the last copy to go
                    // ends the process.
                    auto other = std::make_shared<prefs_test::OtherProcess>(path, sql);
                    return std::function<void()>([other] { other->Stop(); });
                });
    return cases;
}

bool LogsAbout(const LogCapture& log, const std::string& path)
{
    // Matching part of the message also finds names that extend the path, such as the "-wal" file.
    // Info lines do not count as detection.
    for (const auto& line : log.lines)
        if (line.level != LogLevel::Info && line.message.find(path) != std::string::npos)
            return true;
    return false;
}

TEST(StoreHarness, EveryDamageIsDetectedOrHarmlessAndIntactProgressIsAlwaysRead)
{
    struct Tally
    {
        int cases = 0;
        int detected = 0;
        int harmless = 0;
        int undetected = 0;
        int intactIgnored = 0;
        int unusable = 0;
    };
    std::map<std::string, Tally> tallies;
    for (const auto& damage : EveryDamage()) {
        SCOPED_TRACE(damage.kind);
        FaultVfs::Install();
        prefs_test::TempDir dir;
        const std::string path = dir.File("prefs.sqlite3");
        const PrefRows progress = LeaveProgress(path, damage.withLog);
        auto end = damage.apply(path);

        // Starts after the damage, so messages from laying down the progress cannot pass for
        // detection.
        LogCapture log;
        std::shared_ptr<PrefsStore> store = SqlitePrefsStore::Open(path, {PrefsWrites::Queued, {FaultVfs::NAME, 50}});
        PrefRows seen;
        for (auto& entry : store->Entries())
            seen.emplace(std::move(entry.key), std::move(entry.value));
        Tally& tally = tallies[damage.kind];
        ++tally.cases;
        const bool whole = seen == progress;
        const bool logged = LogsAbout(log, path);
        // Harmless needs both the right values and silence; a store that kept everything but
        // logged a warning counts as detected.
        if (whole && !logged)
            ++tally.harmless;
        else if (logged)
            ++tally.detected;
        else
            ++tally.undetected;
        // Counted beside the three outcomes above, so one case can be both detected and
        // intact-ignored.
        if (damage.fileIntact && !whole)
            ++tally.intactIgnored;
        EXPECT_TRUE(whole || logged) << "values changed without a word";
        EXPECT_TRUE(!damage.fileIntact || whole) << "the intact progress was not read";

        // Afterwards the store takes writes again.
        if (end)
            end();
        store->Set("after", 1);
        // Open returns the base type, so the cast tells whether an SQLite store is behind it; any
        // other kind counts as unusable without a Flush.
        const bool usable = std::dynamic_pointer_cast<SqlitePrefsStore>(store) && store->Flush();
        tally.unusable += !usable;
        EXPECT_TRUE(usable);
    }
    Tally total;
    std::cout << "store harness: damage       cases detected harmless undetected intact-ignored unusable\n";
    for (const auto& [kind, t] : tallies) {
        std::cout << "  " << kind << ": " << t.cases << " " << t.detected << " " << t.harmless << " " << t.undetected
                  << " " << t.intactIgnored << " " << t.unusable << "\n";
        total.cases += t.cases;
        total.detected += t.detected;
        total.harmless += t.harmless;
        total.undetected += t.undetected;
        total.intactIgnored += t.intactIgnored;
        total.unusable += t.unusable;
    }
    std::cout << "  total: " << total.cases << " " << total.detected << " " << total.harmless << " " << total.undetected
              << " " << total.intactIgnored << " " << total.unusable << "\n";
}

} // namespace
