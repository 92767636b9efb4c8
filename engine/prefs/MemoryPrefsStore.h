#pragma once

#include "engine/prefs/PrefsStore.h"

#include <functional>
#include <map>

namespace engine {

// A store that lives as long as the process: for tests, and the fallback when no file can be
// written. Every write "succeeds".
class MemoryPrefsStore final : public PrefsStore
{
public:
    std::optional<PrefValue> Get(std::string_view key) const override;
    bool Set(std::string_view key, const PrefValue& value) override;
    bool Delete(std::string_view key) override;
    bool Clear() override;
    std::vector<PrefEntry> Entries() const override;

private:
    std::map<std::string, PrefValue, std::less<>> mValues;
};

} // namespace engine
