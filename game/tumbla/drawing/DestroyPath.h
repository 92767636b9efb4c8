#pragma once

#include "game/core/drawing/DrawingLifetime.h"

#include "engine/core/MonoBehaviour.h"

namespace Tumbla {

// On the drawing template: removes a finished drawing lifeTime seconds after the release that
// finished it, unless the manager (the object named "DrawingManager") makes drawings permanent
// or lifeTime is 0 or less. Without a manager the drawing is kept.
class DestroyPath final : public engine::MonoBehaviour
{
protected:
    void Update() override;

public:
    bool IsArmed() const { return mLifetime.armed; }

protected:
    void Awake() override;

private:
    DrawingLifetime mLifetime; // armed once the release of this drawing's stroke has been seen
};

} // namespace Tumbla
