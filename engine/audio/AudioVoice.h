#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace engine {

// One sounding clip as the game sees it at the end of a frame: what plays, where it is in game
// time, how loud. A new id means a new playback (a restart), never a continuation.
struct AudioVoice
{
    uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0; // seconds into the clip
    float volume = 1.0f;   // source volume times listener volume, 0..1
    bool loop = false;
    // False while the game clock that drives this voice stands still (timeScale 0, listener
    // paused): the output holds the voice where it is, silent.
    bool advancing = true;
};

} // namespace engine
