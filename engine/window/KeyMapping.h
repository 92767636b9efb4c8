#pragma once

#include "engine/input/KeyCode.h"

#include <SDL_keycode.h>

namespace engine {

// The game's key for an SDL key; None for keys the game does not know.
KeyCode KeyCodeFromSdl(SDL_Keycode key);

} // namespace engine
