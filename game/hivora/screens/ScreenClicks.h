#pragma once

#include "game/core/ClickBinding.h"

// What the buttons of the Hivora screens share: the click sound of the mode's sound controller
// (silent without one); OnClick binds a click to a method.
void ButtonClickSound();
