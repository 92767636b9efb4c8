#pragma once

#include <optional>
#include <string>

namespace engine {

// Looks through the write-ahead log at `walPath` (a store's "-wal" file) for committed
// transactions that SQLite will drop when it opens the store: SQLite replays the log only up to
// the first frame whose checksum fails, silently, so a damaged frame loses every commit after
// it. Returns what was found, or nullopt when the log is absent, empty or whole. Frames of a
// write that never finished hold no commit and are not reported; a commit frame cut short is,
// though a power cut during its own write can leave one too.
std::optional<std::string> FindDroppedCommits(const std::string& walPath);

} // namespace engine
