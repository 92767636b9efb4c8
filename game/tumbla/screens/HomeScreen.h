#pragma once

#include "engine/core/MonoBehaviour.h"

// The Tumbla home screen as the level flow calls it. The hint button, money label and the
// buttons come with the screens; until then there is no hint button and nothing to hide.
class HomeScreen final : public engine::MonoBehaviour
{
public:
    // Whether the hint button is showing and usable: never, for now.
    static bool IsButtonHintActive() { return false; }
    // Greys the hint button out once the stroke is finished.
    static void DeActiveHint() {}
    // Hides the home buttons when a level is won.
    static void HideButton() {}
};
