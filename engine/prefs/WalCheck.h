#pragma once

#include <optional>
#include <string>

namespace engine {

// Looks through the write-ahead log at `walPath` (a store's "-wal" file) for committed
// transactions that SQLite will drop when it opens the store: SQLite replays the log only up to
// the first frame whose checksum fails, silently, so a damaged frame loses every commit after
// it. Returns what was found, or nullopt when the log is absent, empty or whole. A broken last
// frame is what a writer killed in the middle of its commit leaves, and is not reported; a log
// cut short inside its last commit is therefore not found here (the commit count is, see
// CommitRecord). Only meaningful while no other connection can write to the log.
std::optional<std::string> FindDroppedCommits(const std::string& walPath);

} // namespace engine
