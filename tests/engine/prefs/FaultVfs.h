#pragma once

#include <atomic>

namespace prefs_test {

// A SQLite VFS over the default one that plays the faults a test cannot make for real as
// root: a read-only folder (chmod does not stop root) and a full disk. Open a store through it
// with SqlitePrefsOptions::vfs = FaultVfs::NAME. The faults apply to every file opened through it.
struct FaultVfs
{
    static constexpr const char* NAME = "prefs-fault";

    // Registers the VFS (once; later calls do nothing) and clears the faults.
    static void Install();

    // Files open read-only, and files that do not exist cannot be created, as on a read-only mount.
    static inline std::atomic<bool> readOnly{false};
    // Bytes the files may still grow by; a write past them fails with SQLITE_FULL, as on a full
    // disk. Shrinking and deleting give the space back. Negative: no limit.
    static inline std::atomic<long long> freeBytes{-1};
};

} // namespace prefs_test
