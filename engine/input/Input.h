#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"

namespace engine {

// The game's view of input for the current frame. The mouse is the single touch:
// button 0 is the finger.
struct Input
{
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static int touchCount();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static inline bool multiTouchEnabled = false;
};

} // namespace engine
