/*
 * Gives each animated type the same overloads, so that ValueTween can compute start + change ×
 * fraction without knowing the type. Sub yields the change, Scale and Add apply it, Snap rounds
 * the result, and Mask merges it with the target's live value for the axes left out. All are pure
 * functions, working component by component.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenTypes.h"

#include <cmath>

// Arithmetic on the value types a tween can animate (float, Vector2, Vector3, Color), so one
// tween template serves them all.
namespace engine::detail {

inline float Add(float a, float b)
{
    return a + b;
}
inline float Sub(float a, float b)
{
    return a - b;
}
inline float Scale(float a, float s)
{
    return a * s;
}
// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
inline float Snap(float a)
{
    return std::round(a);
}
// A float has no axes to choose from, so the mask is ignored, even AxisNone.
inline float Mask(float, float computed, unsigned)
{
    return computed;
}

inline Vector2 Add(Vector2 a, Vector2 b)
{
    return a + b;
}
inline Vector2 Sub(Vector2 a, Vector2 b)
{
    return a - b;
}
inline Vector2 Scale(Vector2 a, float s)
{
    return a * s;
}
inline Vector2 Snap(Vector2 a)
{
    return {std::round(a.x), std::round(a.y)};
}
// Z and W bits have no effect here: AxisX | AxisZ writes x and keeps the live y.
inline Vector2 Mask(Vector2 live, Vector2 computed, unsigned axes)
{
    return {(axes & AxisX) ? computed.x : live.x, (axes & AxisY) ? computed.y : live.y};
}

inline Vector3 Add(const Vector3& a, const Vector3& b)
{
    return a + b;
}
inline Vector3 Sub(const Vector3& a, const Vector3& b)
{
    return a - b;
}
inline Vector3 Scale(const Vector3& a, float s)
{
    return a * s;
}
inline Vector3 Snap(const Vector3& a)
{
    return {std::round(a.x), std::round(a.y), std::round(a.z)};
}
inline Vector3 Mask(const Vector3& live, const Vector3& computed, unsigned axes)
{
    return {(axes & AxisX) ? computed.x : live.x, (axes & AxisY) ? computed.y : live.y,
            (axes & AxisZ) ? computed.z : live.z};
}

// Channels are not clamped here, and alpha is summed like the others.
inline Color Add(const Color& a, const Color& b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color Sub(const Color& a, const Color& b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color Scale(const Color& a, float s)
{
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}
// Left unrounded, as whole numbers would turn a channel of 0.4 into 0.
inline Color Snap(const Color& a)
{
    return a;
}
// Colours use AxisW for alpha and X/Y/Z for red/green/blue.
inline Color Mask(const Color& live, const Color& computed, unsigned axes)
{
    return {(axes & AxisX) ? computed.r : live.r, (axes & AxisY) ? computed.g : live.g,
            (axes & AxisZ) ? computed.b : live.b, (axes & AxisW) ? computed.a : live.a};
}

} // namespace engine::detail
