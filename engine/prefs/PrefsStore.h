#pragma once

#include "engine/prefs/PrefValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PrefEntry
{
    std::string key;
    PrefValue value;
};

// Where the player's preferences live: one typed value per key, keys compared byte for byte
// (so case-sensitive). Used from the main thread only.
//
// Writes return true once the change is durable. A store whose storage fails logs it, keeps the
// change in memory so it still reads back this run, retries it with the next write or Flush, and
// returns false.
class PrefsStore
{
public:
    virtual ~PrefsStore() = default;

    // The value under `key`, whatever its type; nullopt when there is none.
    virtual std::optional<PrefValue> Get(std::string_view key) const = 0;
    // Replaces the value under `key`, of any type, with `value`.
    virtual bool Set(std::string_view key, const PrefValue& value) = 0;
    // Removes `key`; deleting a missing key is not an error.
    virtual bool Delete(std::string_view key) = 0;
    // Removes every key.
    virtual bool Clear() = 0;
    // Every entry, sorted by key.
    virtual std::vector<PrefEntry> Entries() const = 0;
    // Retries changes a failed write left in memory; true when nothing is left unsaved.
    virtual bool Flush() { return true; }
};

} // namespace engine
