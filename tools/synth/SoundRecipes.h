#pragma once

#include "SampleBuffer.h"

#include <string>
#include <vector>

namespace synth {

// One of the game's sounds: its resource name (content/Sounds/<name>.wav) and how to make it.
struct SoundRecipe
{
    std::string name;
    SampleBuffer (*make)();
};

// Every sound effect and music loop of the game, in a fixed order.
const std::vector<SoundRecipe>& GameSounds();

} // namespace synth
