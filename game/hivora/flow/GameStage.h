#pragma once

namespace Hivora {

// The stage of the level being played: idle before the first level, playing from Play, and
// win or lose once decided (final until the next Play).
enum class GameStage { idle = 0, playing = 1, win = 2, lose = 3 };

} // namespace Hivora
