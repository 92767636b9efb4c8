/*
 * Turns the stored wardrobe text into skin ids and back. Nothing is cached: Owns, Locked and Add
 * go through Owned, which parses the text again on each call, so a stored change shows at once.
 * Add rewrites the whole text from the parsed list, which also drops bad entries and duplicates.
 */
#include "game/tumbla/screens/Wardrobe.h"

#include "game/core/CONFIG.h"
#include "game/core/TumblaData.h"

#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace Wardrobe {

std::vector<int> Owned()
{
    const std::string text = Tumbla::Data::GetWardrobe();
    // Seeded with skin 1, so the list is never empty; Add relies on this when it joins with a
    // comma.
    std::vector<int> owned{1};
    bool skipped = false;
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        // The npos check ends the loop: npos + 1 wraps to 0 and would hand back the same text
        // forever.
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (item.empty())
            continue;
        int id = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
        // from_chars stops at the first non-digit, so the end check is what rejects "3a".
        if (error != std::errc() || end != item.data() + item.size() || id < 1 || id > CONFIG::TOTAL_SKIN) {
            skipped = true;
            continue;
        }
        if (std::find(owned.begin(), owned.end(), id) == owned.end())
            owned.push_back(id);
    }
    if (skipped)
        engine::Debug::LogWarningf("Wardrobe: '{}' holds entries that are not skins; they are skipped", text);
    return owned;
}

bool Owns(int skinId)
{
    const std::vector<int> owned = Owned();
    return std::find(owned.begin(), owned.end(), skinId) != owned.end();
}

void Add(int skinId)
{
    if (skinId < 1 || skinId > CONFIG::TOTAL_SKIN || Owns(skinId))
        return;
    std::string text;
    for (int id : Owned())
        text += (text.empty() ? "" : ",") + std::to_string(id);
    // With "3,3,x" stored, Add(5) writes "1,3,5".
    Tumbla::Data::SetWardrobe(text + "," + std::to_string(skinId));
    engine::Trace::Emit("skin", {{"id", skinId}, {"owned", true}});
}

std::vector<int> Locked()
{
    std::vector<int> locked;
    for (int id = 1; id <= CONFIG::TOTAL_SKIN; ++id)
        if (!Owns(id))
            locked.push_back(id);
    return locked;
}

int SkinUnlock()
{
    const int stored = Tumbla::Data::GetCurretSkinUnlock();
    return stored >= 2 && stored <= CONFIG::TOTAL_SKIN ? stored : 2;
}

} // namespace Wardrobe
