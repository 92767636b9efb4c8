/*
 * Provides a two-component float vector whose operators return new values, with the compound forms
 * assigning that result back. Length, normalizing and equality all go through the squared
 * magnitude, and vectors closer than the tolerance count as equal.
 */
#pragma once

#include "engine/math/Mathf.h"

namespace engine {

// Declared only, because Vector3.h includes this header and including it back would be circular.
struct Vector3;

struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2(const Vector3& v); // drops z, as the engine's implicit conversion does

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // Avoids the square root, which is enough when lengths are only compared, as equality does
    // below.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const
    {
        float m = magnitude();
        // Lengths up to 1e-5 give zero instead of a division by almost nothing, so the result is
        // not always of unit length. For 3, 4 the length is 5 and the result 0.6, 0.8.
        return m > 1e-5f ? Vector2{x / m, y / m} : zero();
    }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t)
    {
        // Clamped, so the result stays between a and b: a t of -1 gives a.
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Signed angle isn't needed by the game; unsigned, in degrees, as the engine gives it.
    static float Angle(Vector2 from, Vector2 to);

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Equality is approximate, as in the engine: within 1e-5 in distance.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // Defined through equality so both share one tolerance. A NaN component makes this true, even
    // against itself.
    bool operator!=(Vector2 o) const { return !(*this == o); }
};

// Lets the scalar stand on the left as well.
constexpr Vector2 operator*(float s, Vector2 v)
{
    return v * s;
}

} // namespace engine
