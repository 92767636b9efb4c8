#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

// Keeps a full-screen panel inside the screen's safe area (clear of notches and rounded
// corners): its anchors span the safe area as fractions of the screen. Applied when it wakes
// and again whenever the safe area changes.
class SafeArea final : public engine::MonoBehaviour
{
protected:
    void Update() override;

public:
    engine::Ref<engine::RectTransform> Panel; // its own rectangle transform
    engine::Rect LastSafeArea;                // the area last applied, in pixels

protected:
    void Awake() override;

private:
    void Refresh();
    void ApplySafeArea(const engine::Rect& area);
};
