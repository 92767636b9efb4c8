#pragma once

#include "engine/prefs/PrefValue.h"

#include <cstdint>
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

// What the player should be told about their progress being saved: `text` while something keeps
// it from reaching the disk, empty otherwise. `id` grows each time a new problem starts, so a
// screen that shows each problem once compares ids.
struct PrefsNotice
{
    std::uint64_t id = 0;
    std::string text;
};

// Where the player's preferences live: one typed value per key, keys compared byte for byte
// (so case-sensitive). Used from the main thread only.
//
// Every change gets a sequence number (Accepted() is the last one) and reads see it at once.
// A change is durable, surviving a killed process or a power cut, once Durable() has reached
// its number. A synchronous store writes before a write returns, and the write returns true
// only once the change is durable; a queued store hands the change to a writer thread and
// returns true once it is accepted. A store whose storage fails keeps the changes in memory, so
// they still read back this run, and writes them as soon as the storage takes them again.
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
    // Writes what is not durable yet and waits for it, for at most one write attempt; true when
    // every accepted change is durable.
    virtual bool Flush() { return true; }

    // The sequence number of the last change accepted, and how far the changes are durable.
    virtual std::uint64_t Accepted() const { return 0; }
    virtual std::uint64_t Durable() const { return Accepted(); }
    virtual PrefsNotice Notice() const { return {}; }

    // While held, accepted changes wait to be handed to the writer; Release hands over every one
    // at once, so they become durable together or not at all. Holds nest.
    virtual void Hold() {}
    virtual void Release() {}
};

} // namespace engine
