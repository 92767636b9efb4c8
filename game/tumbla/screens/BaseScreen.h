#pragma once

#include "engine/core/MonoBehaviour.h"

// A full screen of the Tumbla mode (home, win, lose, reward): Show activates its object, Hide
// deactivates it.
class BaseScreen : public engine::MonoBehaviour
{
public:
    virtual void Show();
    virtual void Hide();
};
