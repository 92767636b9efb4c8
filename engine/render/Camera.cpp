/*
 * Converts between screen pixels, 0..1 viewport coordinates and world units for an orthographic
 * view, and keeps the camera listed with the render system while enabled. The viewport conversions
 * go through the screen ones, which share the scale from pixelsPerUnit; only the camera's position
 * enters, not its rotation.
 */
#include "engine/render/Camera.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

Camera::~Camera()
{
    // OnDisable clears the flag, so this covers a camera destroyed while still registered; the
    // runtime may already be gone by then.
    if (mRegistered && Runtime::HasCurrent())
        if (auto* system = Runtime::Current().GetSystem<RenderSystem>())
            system->Remove(*this);
}

void Camera::OnEnable()
{
    Runtime::Current().GetOrAddSystem<RenderSystem>().Add(*this);
    mRegistered = true;
}

void Camera::OnDisable()
{
    if (auto* system = Runtime::Current().GetSystem<RenderSystem>())
        system->Remove(*this);
    mRegistered = false;
}

int Camera::pixelWidth() const
{
    return Screen::width();
}
int Camera::pixelHeight() const
{
    return Screen::height();
}
float Camera::aspect() const
{
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

float Camera::pixelsPerUnit() const
{
    // orthographicSize is half the visible height: 5 on a 1080-pixel screen gives 1080 / 10 = 108.
    // The floor avoids dividing by zero.
    const float size = std::max(orthographicSize, 1e-4f);
    return static_cast<float>(pixelHeight()) / (2.0f * size);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    const Vector3 eye = transform().position();
    const float ppu = pixelsPerUnit();
    // Pixels are measured from the screen centre: at 1920 wide and 108 pixels per unit, x = 1500
    // is (1500 - 960) / 108 = 5 units from the eye along x. z is a plain offset from the eye,
    // unscaled.
    return {eye.x + (screen.x - static_cast<float>(pixelWidth()) * 0.5f) / ppu,
            eye.y + (screen.y - static_cast<float>(pixelHeight()) * 0.5f) / ppu, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    const Vector3 eye = transform().position();
    const float ppu = pixelsPerUnit();
    return {static_cast<float>(pixelWidth()) * 0.5f + (world.x - eye.x) * ppu,
            static_cast<float>(pixelHeight()) * 0.5f + (world.y - eye.y) * ppu, world.z - eye.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const
{
    return ScreenToWorldPoint(
        {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z});
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    const Vector3 s = WorldToScreenPoint(world);
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Camera* Camera::main()
{
    if (!Runtime::HasCurrent())
        return nullptr;
    auto* system = Runtime::Current().GetSystem<RenderSystem>();
    if (!system)
        return nullptr;
    const auto& cameras = system->cameras();
    for (Camera* c : cameras)
        if (c->CompareTag("MainCamera"))
            return c;
    // With no tagged camera, the first in the system's list stands in.
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::allCameras()
{
    if (!Runtime::HasCurrent())
        return {};
    auto* system = Runtime::Current().GetSystem<RenderSystem>();
    return system ? system->cameras() : std::vector<Camera*>{};
}

} // namespace engine
