/*
 * Registers enabled masks with the render system, as renderers do, and computes the world
 * rectangle each mask covers.
 */
#include "engine/render/SpriteMask.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

SpriteMask::~SpriteMask()
{
    // Only a mask destroyed while still registered needs removing, and only if a runtime remains.
    if (mRegistered && Runtime::HasCurrent())
        if (auto* system = Runtime::Current().GetSystem<RenderSystem>())
            system->Remove(*this);
}

void SpriteMask::OnEnable()
{
    Runtime::Current().GetOrAddSystem<RenderSystem>().Add(*this);
    mRegistered = true;
}

void SpriteMask::OnDisable()
{
    if (auto* system = Runtime::Current().GetSystem<RenderSystem>())
        system->Remove(*this);
    mRegistered = false;
}

Rect SpriteMask::WorldBounds() const
{
    Vector2 lo{-size.x * 0.5f, -size.y * 0.5f};
    Vector2 hi{size.x * 0.5f, size.y * 0.5f};
    if (sprite) {
        const Vector2 s = sprite->size();
        // Places the pivot at the local origin: size (2, 1) with a centred pivot spans (-1, -0.5)
        // to (1, 0.5).
        lo = {-sprite->pivot().x * s.x, -sprite->pivot().y * s.y};
        hi = lo + s;
    }
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // All four corners are needed because rotation can make any of them the extreme; that 2 × 1
    // region turned 90 degrees gives bounds 1 wide and 2 high.
    for (Vector2 corner : {lo, Vector2{hi.x, lo.y}, hi, Vector2{lo.x, hi.y}}) {
        const Vector3 w = transform().TransformPoint(corner);
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
