#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
}

namespace Tumbla {

class DrawingManager;

// Added to every finished, non-fixed drawing: while the manager's freezeWhileDrawing is set,
// the drawing's body is static during a new stroke (freeze) and dynamic otherwise.
class FreezeMoving final : public engine::MonoBehaviour
{
public:
    // True from an accepted press until the stroke ends; shared by every drawing.
    static inline bool freeze = false;

protected:
    void Update() override;

    void Awake() override;

private:
    engine::Ref<engine::Rigidbody2D> mRig;
    engine::Ref<DrawingManager> mManager; // the object named "DrawingManager"
};

} // namespace Tumbla
