/*
 * Keeps preferences in an ordered map, so Entries come back sorted by key, and counts every write
 * call as accepted, even one that changes nothing.
 */
#include "engine/prefs/MemoryPrefsStore.h"

namespace engine {

std::optional<PrefValue> MemoryPrefsStore::Get(std::string_view key) const
{
    // The map's std::less<> allows a search by string_view; a std::string is built only when Set
    // inserts a new key.
    auto it = mValues.find(key);
    if (it == mValues.end())
        return std::nullopt;
    return it->second;
}

bool MemoryPrefsStore::Set(std::string_view key, const PrefValue& value)
{
    ++mAccepted;
    auto it = mValues.find(key);
    if (it == mValues.end())
        mValues.emplace(std::string(key), value);
    else
        it->second = value;
    return true;
}

bool MemoryPrefsStore::Delete(std::string_view key)
{
    // Deleting a missing key still counts and succeeds.
    ++mAccepted;
    auto it = mValues.find(key);
    if (it != mValues.end())
        mValues.erase(it);
    return true;
}

bool MemoryPrefsStore::Clear()
{
    ++mAccepted;
    mValues.clear();
    return true;
}

std::vector<PrefEntry> MemoryPrefsStore::Entries() const
{
    std::vector<PrefEntry> entries;
    entries.reserve(mValues.size());
    for (const auto& [key, value] : mValues)
        entries.push_back({key, value});
    return entries;
}

} // namespace engine
