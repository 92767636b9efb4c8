#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// How many transactions a store has committed, noted beside it in "<file>.commits" after each
// commit. The store keeps the same count inside; a store that opens with fewer commits than the
// note says has lost committed writes (a damaged or cut write-ahead log), which SQLite itself
// never reports. The note is written without a sync of its own: after a power cut it can only
// lag behind the store, which proves nothing and raises no alarm.
std::string CommitRecordPath(const std::string& storePath);
std::optional<std::int64_t> ReadCommitRecord(const std::string& storePath);
// Best effort: a folder that cannot be written just leaves the note as it was.
void WriteCommitRecord(const std::string& storePath, std::int64_t commits);

} // namespace engine
