#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class RectTransform;
} // namespace engine

// An on/off switch drawn as a knob (`bar`) left or right on a coloured background (`img`).
class ToggleView final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::RectTransform> bar;
    engine::Ref<engine::Image> img;
    engine::Color colorSelect{0.42f, 0.83f, 0.23f, 1.0f};
    engine::Color colorUnSelect{0.7f, 0.7f, 0.72f, 1.0f};

    bool isOn() const { return _isOn; }
    void SetIsOn(bool value);
    void UpdateUI();

private:
    bool _isOn = false;
};
