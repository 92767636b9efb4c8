/*
 * Passes SQLite's file operations on to the default VFS and steps in where a read-only folder or a
 * full disk would make them fail. Open places a wrapper around each real file and gives SQLite the
 * method table here, so later calls on that file arrive at these functions first. Writes,
 * truncations and deletes keep a shared atomic count of free bytes up to date, and the read-only
 * flag is checked on each call that it affects. Install must run before a store is opened by this
 * VFS's name.
 */
#include "FaultVfs.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace prefs_test {

namespace {

// The default VFS is looked up once and cached. Install registers the wrapper as non-default, so
// this never finds the wrapper itself.
sqlite3_vfs* Real()
{
    static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    return real;
}

struct File
{
    // Must stay the first member: SQLite passes a pointer to it, and the functions here cast that
    // pointer back to File.
    sqlite3_file base;
    sqlite3_file* real; // lives right after this struct, in the same allocation
};

sqlite3_file* RealOf(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->real;
}

// Takes `bytes` of growth from the free space; false when the disk is full.
bool Take(long long bytes)
{
    if (bytes <= 0)
        return true;
    long long free = FaultVfs::freeBytes.load();
    while (free >= 0) {
        if (free < bytes)
            return false;
        // Another thread may change the count between the load and this exchange. A failed
        // exchange loads the current value into free, and the loop checks the limit again before
        // retrying.
        if (FaultVfs::freeBytes.compare_exchange_weak(free, free - bytes))
            return true;
    }
    return true;
}

// Does nothing when there is no limit or nothing to return. The loop body is empty because a
// failed exchange already reloads free.
void GiveBack(long long bytes)
{
    long long free = FaultVfs::freeBytes.load();
    while (free >= 0 && bytes > 0 && !FaultVfs::freeBytes.compare_exchange_weak(free, free + bytes)) {
    }
}

int Close(sqlite3_file* f)
{
    return RealOf(f)->pMethods ? RealOf(f)->pMethods->xClose(RealOf(f)) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return RealOf(f)->pMethods->xRead(RealOf(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    if (FaultVfs::readOnly)
        return SQLITE_READONLY;
    sqlite3_int64 size = 0;
    RealOf(f)->pMethods->xFileSize(RealOf(f), &size);
    // Only growth past the end costs space. In a file of 4096 bytes, writing 4096 at offset 0
    // takes nothing, while the same write at offset 4096 takes 4096. A refused write leaves the
    // file untouched.
    if (!Take(offset + amount - size))
        return SQLITE_FULL;
    return RealOf(f)->pMethods->xWrite(RealOf(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (FaultVfs::readOnly)
        return SQLITE_READONLY;
    sqlite3_int64 before = 0;
    RealOf(f)->pMethods->xFileSize(RealOf(f), &before);
    // One of the two differences is at most zero and has no effect. Cutting 8192 bytes to 4096
    // takes nothing here and gives back 4096 below; growing does the reverse.
    if (!Take(size - before))
        return SQLITE_FULL;
    GiveBack(before - size);
    return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
}
int Sync(sqlite3_file* f, int flags)
{
    return RealOf(f)->pMethods->xSync(RealOf(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
}
int Lock(sqlite3_file* f, int level)
{
    return RealOf(f)->pMethods->xLock(RealOf(f), level);
}
int Unlock(sqlite3_file* f, int level)
{
    return RealOf(f)->pMethods->xUnlock(RealOf(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out)
{
    return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg)
{
    // Growing by a chunk is a write like any other.
    if (op == SQLITE_FCNTL_SIZE_HINT && FaultVfs::readOnly)
        return SQLITE_READONLY;
    return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
int SectorSize(sqlite3_file* f)
{
    return RealOf(f)->pMethods->xSectorSize(RealOf(f));
}
int DeviceCharacteristics(sqlite3_file* f)
{
    return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f)
{
    RealOf(f)->pMethods->xShmBarrier(RealOf(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    // No memory-mapped reads: every byte goes through Read.
    *out = nullptr;
    return SQLITE_OK;
}
// Fetch never hands out a page, so there is nothing to release.
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return SQLITE_OK;
}

// Entries are matched by position, so their order must follow SQLite's struct. Version 3 is the
// one that includes Fetch and Unfetch.
const sqlite3_io_methods METHODS = {3,
                                    Close,
                                    Read,
                                    Write,
                                    Truncate,
                                    Sync,
                                    FileSize,
                                    Lock,
                                    Unlock,
                                    CheckReservedLock,
                                    FileControl,
                                    SectorSize,
                                    DeviceCharacteristics,
                                    ShmMap,
                                    ShmLock,
                                    ShmBarrier,
                                    ShmUnmap,
                                    Fetch,
                                    Unfetch};

bool Exists(const char* name)
{
    struct stat info
    {};
    return name && stat(name, &info) == 0;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* wrapper = reinterpret_cast<File*>(file);
    // SQLite closes a file after a failed open only if this is set, so it stays null until the
    // real open has succeeded.
    wrapper->base.pMethods = nullptr;
    // Points at the extra bytes that szOsFile reserves behind the wrapper.
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    int realFlags = flags;
    if (FaultVfs::readOnly && (flags & SQLITE_OPEN_READWRITE)) {
        if (!Exists(name))
            return SQLITE_CANTOPEN;
        // SQLITE_OPEN_CREATE has to go too, as it isn't valid together with a read-only open. The
        // flags reported back then tell SQLite that it got less than it asked for.
        realFlags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int realOutFlags = 0;
    const int rc = Real()->xOpen(Real(), name, wrapper->real, realFlags, &realOutFlags);
    if (outFlags)
        *outFlags = realOutFlags;
    if (rc == SQLITE_OK)
        wrapper->base.pMethods = &METHODS;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir)
{
    if (FaultVfs::readOnly)
        return SQLITE_IOERR_DELETE;
    struct stat info
    {};
    // The size has to be read before the delete, since afterwards there is no file to measure. A
    // missing file counts as 0.
    const long long size = stat(name, &info) == 0 ? static_cast<long long>(info.st_size) : 0;
    const int rc = Real()->xDelete(Real(), name, syncDir);
    if (rc == SQLITE_OK)
        GiveBack(size);
    return rc;
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out)
{
    const int rc = Real()->xAccess(Real(), name, flags, out);
    if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && FaultVfs::readOnly)
        *out = 0;
    return rc;
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return Real()->xFullPathname(Real(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name)
{
    return Real()->xDlOpen(Real(), name);
}
void DlError(sqlite3_vfs*, int size, char* out)
{
    Real()->xDlError(Real(), size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return Real()->xDlSym(Real(), handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle)
{
    Real()->xDlClose(Real(), handle);
}
int Randomness(sqlite3_vfs*, int size, char* out)
{
    return Real()->xRandomness(Real(), size, out);
}
int Sleep(sqlite3_vfs*, int microseconds)
{
    return Real()->xSleep(Real(), microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out)
{
    return Real()->xCurrentTime(Real(), out);
}
int GetLastError(sqlite3_vfs*, int size, char* out)
{
    return Real()->xGetLastError ? Real()->xGetLastError(Real(), size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return Real()->xCurrentTimeInt64(Real(), out);
}

} // namespace

void FaultVfs::Install()
{
    // Static because SQLite keeps the pointer it is given at registration, so the struct must stay
    // alive.
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs v{};
        v.iVersion = 2;
        // SQLite allocates this many bytes for each open file: the wrapper followed by whatever
        // the real VFS needs.
        v.szOsFile = static_cast<int>(sizeof(File)) + Real()->szOsFile;
        v.mxPathname = Real()->mxPathname;
        v.zName = NAME;
        v.xOpen = Open;
        v.xDelete = Delete;
        v.xAccess = Access;
        v.xFullPathname = FullPathname;
        v.xDlOpen = DlOpen;
        v.xDlError = DlError;
        v.xDlSym = DlSym;
        v.xDlClose = DlClose;
        v.xRandomness = Randomness;
        v.xSleep = Sleep;
        v.xCurrentTime = CurrentTime;
        v.xGetLastError = GetLastError;
        v.xCurrentTimeInt64 = CurrentTimeInt64;
        return v;
    }();
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    (void)registered;
    // Unlike the registration, this runs on each call, so a test starts without faults left by an
    // earlier one.
    readOnly = false;
    freeBytes = -1;
}

} // namespace prefs_test
