#pragma once

#include "engine/core/MonoBehaviour.h"

#include <string>

// A button that loads a scene by name when clicked: the way between the two modes'
// scenes ("GamePlay" and "Hivora"). It needs a Button on its own object.
class SceneButton final : public engine::MonoBehaviour
{
public:
    std::string scene;

protected:
    void Awake() override;
};
