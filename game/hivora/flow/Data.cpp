#include "game/hivora/flow/Data.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Hivora {

bool Data::VibrateOn()
{
    return engine::PlayerPrefs::GetInt(IS_VIBRATE_ON, 1) >= 1;
}

} // namespace Hivora
