#include "game/hivora/flow/Data.h"

#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <string>

namespace Hivora {

bool Data::VibrateOn()
{
    return engine::PlayerPrefs::GetInt(IS_VIBRATE_ON, 1) >= 1;
}

void Data::UnlockNext(int index)
{
    using engine::PlayerPrefs;
    const std::string next = LEVEL_KEY + std::to_string(index + 1);
    if (!PlayerPrefs::HasKey(next))
        PlayerPrefs::SetInt(next, 0);
    if (!PlayerPrefs::HasKey(PASS_LEVEL))
        PlayerPrefs::SetInt(PASS_LEVEL, 0);
    const int pass = PlayerPrefs::GetInt(PASS_LEVEL, 0);
    if (index + 1 >= pass)
        PlayerPrefs::SetInt(PASS_LEVEL,
                            pass >= TOTAL_LEVEL - 1 ? TOTAL_LEVEL - 1 : std::min(index + 1, TOTAL_LEVEL - 1));
}

} // namespace Hivora
