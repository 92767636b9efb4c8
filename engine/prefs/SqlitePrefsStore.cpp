/*
 * Serves preferences from an in-memory view on the calling thread and carries each change to a
 * SQLite file, either at once or through a writer thread. A change is numbered, applied to the
 * view and queued; a write step then commits the queue as one batch and advances the durable
 * number. Rows committed by another connection come back the other way, as a snapshot that the
 * next read or write merges under the changes it does not yet contain. In queued mode only the
 * writer uses the connection once it runs, and the queue, snapshot, notice and log lines pass
 * between the threads under one mutex. When writing fails the changes stay queued, the stored file
 * is read if possible, and later write steps connect again.
 */
#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/prefs/CommitRecord.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/WalCheck.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// How often an idle writer looks for changes made by another connection.
constexpr auto POLL_INTERVAL = 200ms;
// A failing write is retried after this, doubling up to RETRY_MAX.
constexpr auto RETRY_FIRST = 100ms;
constexpr auto RETRY_MAX = 2000ms;
// Flush gives up after this: a disk that hangs must not hang the game's exit for good.
constexpr auto FLUSH_LIMIT = 5s;

// Must not be empty: an empty notice text is how Accept, Release and Saving recognise a store that
// is saving normally.
constexpr const char* NOT_SAVING_NOTICE = "Progress cannot be saved right now; it is kept and saved when it can be";

// UTC time without colons or other characters awkward in a file name. It resolves to one second,
// so two calls within a second give the same text.
std::string Stamp()
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

// The companions count too, so that a name is free only if none of the three renames in MoveAside
// would land on an existing file. A path that cannot be examined counts as absent.
bool AnyExists(const std::string& base)
{
    std::error_code ec;
    return fs::exists(base, ec) || fs::exists(base + "-wal", ec) || fs::exists(base + "-shm", ec);
}

// Renames the store and its companions out of the way; the aside path, or nullopt with `error` set.
std::optional<std::string> MoveAside(const std::string& path, std::string& error)
{
    const std::string base = path + ".corrupt-" + Stamp();
    std::string aside = base;
    // The first clash gives the suffix -2, the next -3, and so on.
    for (int n = 2; AnyExists(aside); ++n)
        aside = base + "-" + std::to_string(n);
    // The -wal file goes first: left behind, it would be replayed into the fresh store.
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const std::string from = path + suffix;
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is gone is moved as
        // well. A companion that does not exist is skipped.
        if (!fs::exists(fs::symlink_status(from, ec)))
            continue;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            error = "renaming '" + from + "': " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

} // namespace

// The memory store is used only when the parent folder cannot be created. A file that cannot be
// opened still gives a SqlitePrefsStore, which goes on trying to connect.
std::shared_ptr<PrefsStore> SqlitePrefsStore::Open(const std::string& path, Options options)
{
    if (auto store = OpenFile(path, options))
        return store;
    Debug::LogErrorf("Preferences are kept in memory for this run only; nothing is written to '{}'", path);
    return std::make_shared<MemoryPrefsStore>("Progress is not saved in this run");
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::OpenFile(const std::string& path, Options options)
{
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty())
        fs::create_directories(parent, ec);
    // A folder that already exists sets no error, and a bare file name has no parent, so both
    // pass.
    if (ec) {
        Debug::LogErrorf("Preference store '{}': cannot create folder '{}' ({})", path, parent.string(), ec.message());
        return nullptr;
    }
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, options));
    // In queued mode the constructor's reports are waiting in mMessages; this logs them now
    // instead of at the first read or write.
    store->DeliverMessages();
    return store;
}

// Connects and loads on the calling thread, before a writer exists, so none of this needs the
// mutex for mDb or mView. The reporter captures `this`, so the store must stay at its address
// while a connection can report.
SqlitePrefsStore::SqlitePrefsStore(std::string path, Options options)
    : mPath(std::move(path)), mOptions(options),
      mReporter([this](LogLevel level, std::string text) { Report(level, std::move(text)); })
{
    // Read first: a store found empty or damaged is started again, and its note with it.
    const std::optional<std::int64_t> noted = ReadCommitRecord(mPath);
    std::string why;
    if (!Connect(why)) {
        std::string unreadable;
        mDb = OpenReadable(unreadable);
        Failed(mDb ? why : why + "; reading it: " + unreadable);
    }
    // The noted count belongs to the file that was moved aside; held against the fresh store it
    // would announce a loss that has already been reported as damage.
    if (mDb && !mMovedAside)
        CheckForLostCommits(noted);
    std::string error;
    if (mDb && !mDb->Load(mView, error))
        Report(LogLevel::Error, fmt::format("Preference store '{}' cannot be read ({})", mPath, error));
    // Started last: from here on mDb belongs to the writer and mView to the main thread.
    if (mOptions.writes == Writes::Queued)
        mWriter = std::thread(&SqlitePrefsStore::WriterLoop, this);
}

SqlitePrefsStore::~SqlitePrefsStore()
{
    if (mWriter.joinable()) {
        {
            // Setting mStop under the mutex keeps the writer from testing its wait condition just
            // before the change and then sleeping through the notification.
            std::lock_guard lock(mMutex);
            mStop = true;
        }
        mWake.notify_one();
        mWriter.join(); // the writer makes one last attempt on its way out
    } else if (Durable() < Accepted()) {
        WriteStep();
    }
    DeliverMessages();
    if (Durable() < Accepted())
        Debug::LogErrorf("Preference store '{}' closed with {} change(s) that could not be written", mPath,
                         Accepted() - Durable());
}

// Looks for lost commits in two ways: by scanning the log, and by comparing the noted count with
// the store's own. With 12 noted and 10 held, 2 are reported lost, and the scan's finding is added
// in brackets. A store holding as many as noted, or more, passes the comparison.
void SqlitePrefsStore::CheckForLostCommits(std::optional<std::int64_t> noted)
{
    // SQLite has replayed what it could of the log and said nothing; the log itself is as found.
    std::optional<std::string> lost;
    const auto scan = [this, &lost] { lost = FindDroppedCommits(mPath + "-wal"); };
    // The write lock keeps other connections from changing the log during the scan. If it cannot
    // be had the scan does not run, and only the counts are compared.
    if (mDb->access() == PrefsDatabase::Access::ReadWrite)
        mDb->HoldingWriteLock(scan);
    else if (mDb->access() == PrefsDatabase::Access::ReadOnly)
        scan(); // nobody can write to a store this process cannot write to
    // A snapshot reads the file without its log, so it may well hold fewer commits.
    if (noted && mDb->access() != PrefsDatabase::Access::Snapshot && *noted > mDb->commits())
        lost = fmt::format("{} committed write(s) are lost: the store holds {} of the {} noted in '{}'{}",
                           *noted - mDb->commits(), mDb->commits(), *noted, CommitRecordPath(mPath),
                           lost ? " (" + *lost + ")" : std::string(" (a damaged or cut write-ahead log)"));
    if (lost)
        ReportLostCommits(*lost);
}

void SqlitePrefsStore::ReportLostCommits(const std::string& what)
{
    // The log is copied because later writes fold it back into the file and reuse it, which would
    // destroy what is left of the lost commits.
    const std::string copy = mPath + "-wal.damaged-" + Stamp();
    std::error_code ec;
    if (fs::exists(mPath + "-wal", ec))
        fs::copy_file(mPath + "-wal", copy, ec);
    else
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    // Here `ec` stands for the outcome of the copy: clear after a successful copy, otherwise the
    // reason there is none, including a log that does not exist.
    Report(LogLevel::Error, fmt::format("Preference store '{}': {}; {}", mPath, what,
                                        ec ? "no copy of the log could be kept (" + ec.message() + ")"
                                           : "a copy of the log is kept as '" + copy + "'"));
}

// Takes mMutex itself in queued mode, so callers must not hold it; Failed and Recovered therefore
// report before they lock.
void SqlitePrefsStore::Report(LogLevel level, std::string text)
{
    if (mOptions.writes == Writes::Synchronous) {
        Debug::Write(level, text);
        return;
    }
    // The log is the main thread's: the writer's lines wait for the game's next call.
    std::lock_guard lock(mMutex);
    mMessages.push_back({level, std::move(text)});
    mHasMessages = true;
}

void SqlitePrefsStore::DeliverMessages() const
{
    // The flag spares every read a lock when there is nothing to log.
    if (!mHasMessages.load())
        return;
    std::vector<Message> messages;
    {
        std::lock_guard lock(mMutex);
        // Swapping the list out lets the lines be written after the mutex is released, so slow
        // logging does not hold up the writer.
        messages.swap(mMessages);
        mHasMessages = false;
    }
    for (const auto& message : messages)
        Debug::Write(message.level, message.text);
}

std::optional<PrefValue> SqlitePrefsStore::Get(std::string_view key) const
{
    Refresh();
    auto it = mView.find(key);
    if (it == mView.end())
        return std::nullopt;
    return it->second;
}

std::vector<PrefEntry> SqlitePrefsStore::Entries() const
{
    Refresh();
    std::vector<PrefEntry> entries;
    entries.reserve(mView.size());
    // The map's byte order is the sorted order promised: "Zoom" comes before "apple".
    for (const auto& [key, value] : mView)
        entries.push_back({key, value});
    return entries;
}

bool SqlitePrefsStore::Set(std::string_view key, const PrefValue& value)
{
    // The 0 is a placeholder; Accept assigns the real sequence number.
    return Accept({0, PrefChange::Kind::Set, std::string(key), value});
}

bool SqlitePrefsStore::Delete(std::string_view key)
{
    return Accept({0, PrefChange::Kind::Delete, std::string(key), {}});
}

bool SqlitePrefsStore::Clear()
{
    return Accept({0, PrefChange::Kind::Clear, {}, {}});
}

// Refresh has to come before Apply: it replaces the whole view and replays only queued changes, so
// a change applied but not yet queued would vanish from the view. Numbers are given in call order,
// which keeps mChanges ascending, as the trimming loops rely on.
bool SqlitePrefsStore::Accept(PrefChange change)
{
    Refresh();
    change.seq = mNextSeq++;
    Apply(change);
    if (mHolds > 0) {
        mHeld.push_back(std::move(change));
        return true;
    }
    {
        std::lock_guard lock(mMutex);
        mChanges.push_back(std::move(change));
        // A failing store retries on its own clock rather than at every write.
        mKicked = mKicked || mNotice.text.empty();
    }
    if (mOptions.writes == Writes::Queued) {
        mWake.notify_one();
        DeliverMessages();
        return true;
    }
    const bool durable = WriteStep();
    DeliverMessages();
    return durable;
}

void SqlitePrefsStore::Release()
{
    // With two nested holds the first Release only lowers the count to 1; the second hands the
    // changes over. A Release without a Hold does nothing.
    if (mHolds == 0 || --mHolds > 0 || mHeld.empty())
        return;
    {
        // All held changes enter the queue under one lock. WriteStep collects its batch under the
        // same lock, so it finds either none or all of them and commits them in one transaction.
        std::lock_guard lock(mMutex);
        for (auto& change : mHeld)
            mChanges.push_back(std::move(change));
        mKicked = mKicked || mNotice.text.empty();
    }
    mHeld.clear();
    if (mOptions.writes == Writes::Queued)
        mWake.notify_one();
    else
        WriteStep();
}

// Used both for a new change and for replaying queued ones over a snapshot, which is why it is
// const and works on a mutable view.
void SqlitePrefsStore::Apply(const PrefChange& change) const
{
    switch (change.kind) {
    case PrefChange::Kind::Set:
        mView.insert_or_assign(change.key, change.value);
        break;
    case PrefChange::Kind::Delete:
        if (auto it = mView.find(change.key); it != mView.end())
            mView.erase(it);
        break;
    case PrefChange::Kind::Clear:
        mView.clear();
        break;
    }
}

void SqlitePrefsStore::Refresh() const
{
    // Without a writer nobody polls the file, so each access asks here. In queued mode the
    // connection is the writer's and must not be touched from this thread. Rows published here are
    // merged further down in the same call.
    if (mOptions.writes == Writes::Synchronous && mDb && mDb->ChangedElsewhere()) {
        PrefRows rows;
        std::string error;
        if (mDb->Load(rows, error))
            Publish(std::move(rows));
        else
            Debug::LogErrorf("Preference store '{}' cannot be read ({}); reads give the values last read", mPath,
                             error);
    }
    DeliverMessages();
    if (!mSnapshotReady.load())
        return;
    std::lock_guard lock(mMutex);
    // Say the snapshot was taken at change 5, the queue holds 6, 7 and 8, and 7 is durable by now.
    // The rows lack all three, so all are applied again; then 6 and 7 leave the queue and 8 stays
    // to be written.
    mView = std::move(*mSnapshot);
    mSnapshot.reset();
    mSnapshotReady = false;
    for (const auto& change : mChanges)
        if (change.seq > mSnapshotSeq)
            Apply(change);
    while (!mChanges.empty() && mChanges.front().seq <= mDurable)
        mChanges.pop_front();
}

// Must run on the thread that advances mDurable, right after Load: then mDurable is exactly the
// last change the rows contain. A snapshot not yet merged is replaced by the newer one.
void SqlitePrefsStore::Publish(PrefRows rows) const
{
    std::lock_guard lock(mMutex);
    mSnapshot = std::move(rows);
    mSnapshotSeq = mDurable;
    mSnapshotReady = true;
}

bool SqlitePrefsStore::Flush()
{
    if (mOptions.writes == Writes::Synchronous) {
        if (Durable() < Accepted())
            WriteStep();
        DeliverMessages();
        return Durable() == Accepted();
    }
    const std::uint64_t target = Accepted();
    {
        std::unique_lock lock(mMutex);
        // An attempt already running may have collected its batch before the latest changes, so
        // its end proves nothing. If attempt 7 is under way, the wait ends when attempt 8
        // finishes, or earlier if the target becomes durable.
        const std::uint64_t started = mStarted;
        // Set even while the store is failing, so Flush does not sit out the retry delay.
        mKicked = true;
        mWake.notify_one();
        mAttempted.wait_for(lock, FLUSH_LIMIT, [&] { return mDurable >= target || mFinished > started; });
    }
    DeliverMessages();
    return Durable() >= target;
}

PrefsNotice SqlitePrefsStore::Notice() const
{
    DeliverMessages();
    std::lock_guard lock(mMutex);
    return mNotice;
}

bool SqlitePrefsStore::Saving() const
{
    std::lock_guard lock(mMutex);
    return mNotice.text.empty();
}

std::unique_ptr<PrefsDatabase> SqlitePrefsStore::OpenWritable(PrefsDatabase::Problem& problem)
{
    std::error_code ec;
    // Reporting a folder as damage sends it through Connect's move aside, after which a file can
    // be created at the path.
    if (fs::is_directory(mPath, ec)) {
        problem = {PrefsDatabase::Failure::Damaged, "a folder stands where the file should be"};
        return nullptr;
    }
    return PrefsDatabase::Open(mPath, PrefsDatabase::Access::ReadWrite, mOptions.route, mReporter, problem);
}

bool SqlitePrefsStore::Connect(std::string& why)
{
    PrefsDatabase::Problem problem;
    auto db = OpenWritable(problem);
    if (problem.failure == PrefsDatabase::Failure::Damaged) {
        std::string error;
        auto aside = MoveAside(mPath, error);
        if (!aside) {
            why = "it is damaged (" + problem.reason + ") and cannot be moved aside (" + error + ")";
            return false;
        }
        Report(LogLevel::Error,
               fmt::format("Preference store '{}' is damaged ({}); moved it to '{}' and started an empty store", mPath,
                           problem.reason, *aside));
        mMovedAside = true;
        // The second try is the last: if the fresh store fails too, its reason is returned and
        // nothing more is moved.
        db = OpenWritable(problem);
    }
    if (!db) {
        why = problem.reason;
        return false;
    }
    // mDb is replaced only on success, so a read-only connection survives failed attempts to get a
    // writable one.
    mDb = std::move(db);
    return true;
}

// The locked read-only way is tried first because a snapshot ignores the log and may show older
// values. A damaged file is not tried as a snapshot.
std::unique_ptr<PrefsDatabase> SqlitePrefsStore::OpenReadable(std::string& why)
{
    std::error_code ec;
    if (fs::is_directory(mPath, ec))
        return nullptr;
    PrefsDatabase::Problem problem;
    auto db = PrefsDatabase::Open(mPath, PrefsDatabase::Access::ReadOnly, mOptions.route, mReporter, problem);
    // A file another process keeps locked is still read, as it stands on the disk.
    if (!db && problem.failure == PrefsDatabase::Failure::Unavailable)
        db = PrefsDatabase::Open(mPath, PrefsDatabase::Access::Snapshot, mOptions.route, mReporter, problem);
    why = problem.reason;
    return db;
}

// Runs on the writer thread in queued mode and on the caller's in synchronous mode, never on both.
// With nothing queued it still reconnects if needed and looks for other connections' commits,
// which makes it the idle poll as well.
bool SqlitePrefsStore::WriteStep()
{
    std::string why;
    const bool reconnected = !mDb || !mDb->writable();
    if (reconnected && !Connect(why)) {
        Failed(why);
        return false;
    }
    std::vector<PrefChange> batch;
    {
        // The batch is a copy: a failed write must leave the changes queued, and the mutex must
        // not be held during disk access. Changes already durable can still be in the queue for a
        // pending snapshot, hence the test.
        std::lock_guard lock(mMutex);
        for (const auto& change : mChanges)
            if (change.seq > mDurable)
                batch.push_back(change);
    }
    if (!batch.empty()) {
        if (!mDb->Write(batch, why)) {
            Failed(why);
            return false;
        }
        std::lock_guard lock(mMutex);
        mDurable = batch.back().seq;
        // A pending snapshot still needs the changes made after it. If it was taken at 5 and this
        // batch ends at 8, then 6 to 8 stay for Refresh to replay; with no snapshot pending,
        // everything up to 8 goes.
        const std::uint64_t needed = mSnapshotReady ? mSnapshotSeq : mDurable.load();
        while (!mChanges.empty() && mChanges.front().seq <= needed)
            mChanges.pop_front();
    }
    // ChangedElsewhere stands first so that it is called after a reconnect too, as it reports
    // relative to its previous call. A new connection may face a different file, so its rows are
    // always loaded. Loading after the write means the rows include the batch.
    if (mDb->ChangedElsewhere() || reconnected) {
        PrefRows rows;
        if (mDb->Load(rows, why))
            Publish(std::move(rows));
    }
    Recovered();
    return true;
}

// Only the first failure of a run is logged and raises the id. Three failed attempts, a recovery
// and another failure give two notices, with consecutive ids.
void SqlitePrefsStore::Failed(const std::string& why)
{
    if (mFailing)
        return;
    mFailing = true;
    if (!mDb || !mDb->writable())
        Report(LogLevel::Error,
               fmt::format("Preference store '{}' cannot be written ({}); {}; this run's changes are kept in memory "
                           "and written as soon as it can be written again",
                           mPath, why,
                           mDb ? "playing on with the stored progress, read-only" : "nothing stored could be read"));
    else
        Report(LogLevel::Error, fmt::format("Preference store '{}': writing failed ({}); changes are kept in memory "
                                            "and written as soon as it can be written again",
                                            mPath, why));
    std::lock_guard lock(mMutex);
    mNotice = {mNotice.id + 1, NOT_SAVING_NOTICE};
}

void SqlitePrefsStore::Recovered()
{
    if (!mFailing)
        return;
    mFailing = false;
    Report(LogLevel::Info,
           fmt::format("Preference store '{}' is writable again; unsaved preferences are written", mPath));
    std::lock_guard lock(mMutex);
    // The id stays, so a screen comparing ids sees a new problem only when one starts. The empty
    // text also lets Accept wake the writer at once again.
    mNotice.text.clear();
}

void SqlitePrefsStore::WriterLoop()
{
    std::unique_lock lock(mMutex);
    auto wait = std::chrono::milliseconds(POLL_INTERVAL);
    auto retry = std::chrono::milliseconds(RETRY_FIRST);
    for (;;) {
        // A timeout ends the wait as well, and the step that follows is then a poll or a retry.
        mWake.wait_for(lock, wait, [this] { return mStop || mKicked; });
        // Cleared before the attempt, so a kick arriving while it runs starts another one straight
        // away.
        mKicked = false;
        // Read before the attempt: if mStop is set while a step is running, the loop goes round
        // once more, and that last step sees everything queued before the stop.
        const bool stopping = mStop;
        const std::uint64_t attempt = ++mStarted;
        lock.unlock();
        const bool ok = WriteStep();
        lock.lock();
        mFinished = attempt;
        mAttempted.notify_all();
        if (stopping)
            return;
        // Successive failures wait 100, 200, 400, 800, 1600 and then 2000 ms each time; one
        // success returns to polling and resets the delay to 100.
        wait = ok ? std::chrono::milliseconds(POLL_INTERVAL) : retry;
        retry = ok ? std::chrono::milliseconds(RETRY_FIRST) : std::min(retry * 2, std::chrono::milliseconds(RETRY_MAX));
    }
}

} // namespace engine
