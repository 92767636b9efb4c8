#pragma once

#include "engine/prefs/PrefsStore.h"

#include <functional>
#include <map>

namespace engine {

// A store that lives as long as the process: for tests, and the fallback when no file can be
// written. Every write "succeeds". As a fallback it carries the notice that tells the player,
// and nothing it holds is durable.
class MemoryPrefsStore final : public PrefsStore
{
public:
    MemoryPrefsStore() = default;
    explicit MemoryPrefsStore(std::string fallbackNotice) : mNotice{1, std::move(fallbackNotice)} {}

    std::optional<PrefValue> Get(std::string_view key) const override;
    bool Set(std::string_view key, const PrefValue& value) override;
    bool Delete(std::string_view key) override;
    bool Clear() override;
    std::vector<PrefEntry> Entries() const override;
    bool Flush() override { return mNotice.text.empty(); }
    std::uint64_t Accepted() const override { return mAccepted; }
    std::uint64_t Durable() const override { return mNotice.text.empty() ? mAccepted : 0; }
    PrefsNotice Notice() const override { return mNotice; }

private:
    PrefsNotice mNotice;
    std::uint64_t mAccepted = 0;
    std::map<std::string, PrefValue, std::less<>> mValues;
};

} // namespace engine
