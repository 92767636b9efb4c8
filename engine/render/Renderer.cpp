/*
 * Keeps a renderer's membership in the render system in step with its enabled state, and resolves
 * its layer name to a sort position on each call.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"

namespace engine {

Vector2 RenderView::ToScreen(const Vector3& world) const
{
    const Vector3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}

Renderer::~Renderer()
{
    // Covers destruction while still enabled; OnDisable clears the flag, and the runtime may
    // already be gone by now.
    if (mRegistered && Runtime::HasCurrent())
        if (auto* system = Runtime::Current().GetSystem<RenderSystem>())
            system->Remove(*this);
}

int Renderer::sortingLayerID() const
{
    return SortingLayer::GetLayerValueFromName(sortingLayerName);
}

void Renderer::OnEnable()
{
    Runtime::Current().GetOrAddSystem<RenderSystem>().Add(*this);
    mRegistered = true;
}

void Renderer::OnDisable()
{
    if (auto* system = Runtime::Current().GetSystem<RenderSystem>())
        system->Remove(*this);
    mRegistered = false;
}

} // namespace engine
