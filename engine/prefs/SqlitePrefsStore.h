#pragma once

#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/PrefsStore.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

enum class PrefsWrites { Synchronous, Queued };

struct SqlitePrefsOptions
{
    PrefsWrites writes = PrefsWrites::Synchronous;
    PrefsDatabase::Route route;
};

// The player's preferences in one SQLite file (see PrefsDatabase), read whole into memory at
// open: reads come from that view and never wait on the disk. Changes made by another
// connection (`tumbla prefs` beside the game) are folded into the view when they are seen.
//
// Opening, in order of preference:
// - read-write;
// - a file found damaged (not a database, corrupt pages, truncated, someone else's tables, a
//   folder in its place) is renamed to "<file>.corrupt-<UTC timestamp>" together with its -wal
//   and -shm files, never deleted, and an empty store takes its place;
// - a file that cannot be written (full disk, read-only folder, a lock held by another process)
//   is read read-only, so the stored progress is played on; this run's changes are kept and
//   written as soon as the file can be written again.
// Each of these is logged once, and Notice() tells the player while changes are not saved.
// Committed writes lost from a damaged or cut write-ahead log, which SQLite replays only in part
// and silently, are logged, and a copy of the log is kept beside it (see WalCheck, CommitRecord).
//
// Writes::Synchronous writes in the calling thread: each write is one transaction that has
// reached the disk when it returns true. Writes::Queued (the game) hands writes to a writer
// thread that writes in batches and retries failures, so no write ever waits on the disk or
// on another process's lock; Flush() waits for durability.
class SqlitePrefsStore final : public PrefsStore
{
public:
    using Writes = PrefsWrites;
    using Options = SqlitePrefsOptions;

    // The store at `path` with queued writes, creating it and its parent folders when missing.
    // When the parent folder cannot be made (a file in its way), logs an error and returns a
    // MemoryPrefsStore so the game still runs.
    static std::shared_ptr<PrefsStore> Open(const std::string& path, Options options = {PrefsWrites::Queued, {}});
    // As Open, synchronous unless told otherwise, and null (after logging) instead of memory.
    static std::unique_ptr<SqlitePrefsStore> OpenFile(const std::string& path, Options options = {});

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<PrefValue> Get(std::string_view key) const override;
    bool Set(std::string_view key, const PrefValue& value) override;
    bool Delete(std::string_view key) override;
    bool Clear() override;
    std::vector<PrefEntry> Entries() const override;
    bool Flush() override;
    std::uint64_t Accepted() const override { return mNextSeq - 1; }
    std::uint64_t Durable() const override { return mDurable.load(); }
    PrefsNotice Notice() const override;
    void Hold() override { ++mHolds; }
    void Release() override;

    const std::string& path() const { return mPath; }
    // False while something keeps the changes from the disk (the notice is up).
    bool Saving() const;

private:
    struct Message
    {
        LogLevel level;
        std::string text;
    };

    SqlitePrefsStore(std::string path, Options options);

    bool Accept(PrefChange change);
    void Apply(const PrefChange& change) const;
    // Main thread: takes in rows the writer read, re-applying the changes not in them yet.
    void Refresh() const;
    void DeliverMessages() const;
    void Report(LogLevel level, std::string text);
    // At open: logs committed writes that were lost, keeping a copy of the write-ahead log.
    void CheckForLostCommits(std::optional<std::int64_t> noted);
    void ReportLostCommits(const std::string& what);
    // One attempt at making every accepted change durable; in the writer thread when queued.
    bool WriteStep();
    std::unique_ptr<PrefsDatabase> OpenWritable(PrefsDatabase::Problem& problem);
    bool Connect(std::string& why);
    std::unique_ptr<PrefsDatabase> OpenReadable(std::string& why);
    // Hands rows just read to the view; reading changes what the view shows, not what is stored.
    void Publish(PrefRows rows) const;
    void Failed(const std::string& why);
    void Recovered();
    void WriterLoop();

    const std::string mPath;
    const Options mOptions;
    const PrefsDatabase::Reporter mReporter;

    // Main thread.
    mutable PrefRows mView;
    std::uint64_t mNextSeq = 1;

    // The writer's (the caller's when synchronous).
    std::unique_ptr<PrefsDatabase> mDb;
    bool mFailing = false;
    bool mMovedAside = false; // the file found at open was damaged and is kept aside

    // Shared with the writer, under mMutex (the atomics are read without it).
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mAttempted;
    // Every accepted change that a view refresh may still need: those past the durable point,
    // and those past the point of a published snapshot not yet taken in.
    mutable std::deque<PrefChange> mChanges;
    int mHolds = 0;                // main thread only
    std::vector<PrefChange> mHeld; // accepted while held, not yet handed to the writer
    std::atomic<std::uint64_t> mDurable{0};
    mutable std::optional<PrefRows> mSnapshot;
    mutable std::uint64_t mSnapshotSeq = 0; // the changes the snapshot already holds
    mutable std::atomic<bool> mSnapshotReady{false};
    mutable std::vector<Message> mMessages;
    mutable std::atomic<bool> mHasMessages{false};
    PrefsNotice mNotice;
    std::uint64_t mStarted = 0;  // write attempts begun by the writer
    std::uint64_t mFinished = 0; // the number of the last one that ended
    bool mKicked = false;
    bool mStop = false;
    std::thread mWriter;
};

} // namespace engine
