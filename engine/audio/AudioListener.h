#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// The ears of the scene. The game has one listener and no positional sound, so the component
// itself carries nothing; the static volume and pause switch act on every source of the
// current runtime (a fresh runtime starts at full volume, unpaused).
class AudioListener final : public Behaviour
{
public:
    // 0..1, applied on top of every source's volume.
    static float volume();
    static void SetVolume(float value);
    // While set, sources hold their position and are silent (useUnscaledTime ones too).
    static bool pause();
    static void SetPause(bool value);
};

} // namespace engine
