#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Entries under ids that only grow (creation order), walked in id order. A removed entry
// leaves an empty slot until Compact, which its owner calls between walks; so a walk costs the
// live entries plus those removed since the last compaction, however many ids were ever given
// out (a level loaded 2,000 times walks one level's worth). Lookup by id is a binary search.
//
// P is a raw or a unique pointer; an empty slot holds null.
template <typename P> class IdTable
{
public:
    using Entry = std::remove_reference_t<decltype(*std::declval<P&>())>;

    uint32_t Add(P entry)
    {
        mIds.push_back(mNextId);
        mEntries.push_back(std::move(entry));
        return mNextId++;
    }

    // Takes the entry out, leaving its slot empty.
    P Take(uint32_t id)
    {
        const size_t i = IndexOf(id);
        if (i == kNone || !mEntries[i])
            return P{};
        ++mHoles;
        return std::exchange(mEntries[i], P{});
    }

    Entry* Get(uint32_t id) const
    {
        const size_t i = IndexOf(id);
        return i == kNone ? nullptr : std::to_address(mEntries[i]);
    }

    // Drops the empty slots, keeping the order. Never during a walk.
    void Compact()
    {
        if (mHoles == 0)
            return;
        size_t kept = 0;
        for (size_t i = 0; i < mEntries.size(); ++i)
            if (mEntries[i]) {
                mIds[kept] = mIds[i];
                mEntries[kept] = std::move(mEntries[i]);
                ++kept;
            }
        mIds.resize(kept);
        mEntries.resize(kept);
        mHoles = 0;
    }

    bool empty() const { return mEntries.size() == mHoles; }
    // Slots walked, empty ones included.
    size_t slots() const { return mEntries.size(); }
    auto begin() { return mEntries.begin(); }
    auto end() { return mEntries.end(); }
    auto begin() const { return mEntries.begin(); }
    auto end() const { return mEntries.end(); }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t IndexOf(uint32_t id) const
    {
        const auto it = std::lower_bound(mIds.begin(), mIds.end(), id);
        return it != mIds.end() && *it == id ? static_cast<size_t>(it - mIds.begin()) : kNone;
    }

    std::vector<uint32_t> mIds; // ascending
    std::vector<P> mEntries;
    uint32_t mNextId = 1; // 0 is no entry
    size_t mHoles = 0;
};

} // namespace engine
