#pragma once

#include "game/core/ClickBinding.h"

// What every Tumbla button does first: the click sound "UI" (silent while sound is off).
void PlayUiClick();
