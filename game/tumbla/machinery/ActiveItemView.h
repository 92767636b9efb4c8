#pragma once

#include "engine/core/MonoBehaviour.h"

// Base of the switchable machinery of a Tumbla level (elevators, wheels). This is the part the
// level flow relies on: the game manager holds back its end-check timer while any registered
// item is still off. Switching by tap, and the items' own motion, come with the machinery.
class ActiveItemView : public engine::MonoBehaviour
{
public:
    // Authored: false for an item the player must tap to switch on.
    bool isActive = true;
};
