#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
}

namespace Hivora {

class DrawingManager;

// Added to every finished, non-fixed Hivora wall. It freezes nothing: finished walls stay
// dynamic while a later stroke is drawn. The flag is kept for the drawing manager's own use.
class FreezeMoving final : public engine::MonoBehaviour
{
public:
    static inline bool freeze = false;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Rigidbody2D> mRig;
    engine::Ref<DrawingManager> mManager;
};

} // namespace Hivora
