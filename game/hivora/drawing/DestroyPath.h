#pragma once

#include "game/core/drawing/DrawingLifetime.h"

#include "engine/core/MonoBehaviour.h"

namespace Hivora {

// On a Hivora drawing template: the newest wall is removed lifeTime seconds after the release
// unless the manager's isPermanent is set (a lifeTime of 0 or less keeps it).
class DestroyPath final : public engine::MonoBehaviour
{
protected:
    void Awake() override;
    void Update() override;

private:
    DrawingLifetime mLifetime;
};

} // namespace Hivora
