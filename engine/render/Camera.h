#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// An orthographic camera looking down the z axis (from its z towards greater z), covering the
// whole screen: orthographicSize is half the visible height in world units, the width follows
// the screen's aspect. Cameras draw in ascending depth; a later one clears with its background
// colour only when clearFlags is SolidColor. The camera's rotation is not used.
class Camera final : public Behaviour
{
public:
    ~Camera() override;

    // Authored.
    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Bit n set: objects on layer n are drawn.
    int cullingMask = -1;

    // Screen pixels (origin bottom-left) and z (distance from the camera) to a world point.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // World point to screen pixels; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Viewport coordinates run 0..1 across the screen.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();
    static std::vector<Camera*> allCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool mRegistered = false;
};

} // namespace engine
