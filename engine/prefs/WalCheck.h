#pragma once

#include <optional>
#include <string>

namespace engine {

// Looks through the write-ahead log at `walPath` (a store's "-wal" file) for committed
// transactions that SQLite will drop when it opens the store: SQLite replays the log only up to
// the first frame whose checksum fails, silently, so a damaged frame loses every commit after
// it. Returns what was found, or nullopt when the log is absent, empty or whole. A frame torn
// by a power cut in the middle of an unfinished write is not reported: it holds no commit.
std::optional<std::string> FindDroppedCommits(const std::string& walPath);

} // namespace engine
