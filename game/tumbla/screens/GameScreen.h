#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class GameObject;
}

// The in-game buttons, for a touch test: a point near one of them (or any touch while a
// blocking popup is up) is not a place to draw.
class GameScreen final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<GameScreen> Instance;
    static constexpr float BUTTON_REACH = 0.7f; // world units, in x and y

    std::vector<engine::Ref<engine::GameObject>> buttonsIngame;
    std::vector<engine::Ref<engine::GameObject>> activePopup;

    // False while a popup of activePopup is up or when `input` is near a button; true otherwise.
    bool IsOverButton(engine::Vector3 input) const;

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override;
};
