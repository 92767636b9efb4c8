/*
 * Provides the three-component float vector used for positions, directions, scales and Euler
 * angles. It converts to and from Vector2 implicitly, and its arithmetic returns new values that
 * the compound operators assign back. Normalizing and equality use small thresholds, so near-zero
 * lengths and differences are treated as zero.
 */
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected. Going to Vector2 and back
    // loses z, which returns as 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    // Positive z is forward: Cross(right, up) gives exactly this vector.
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const
    {
        float m = magnitude();
        // A vector too short to have a reliable direction becomes zero, so callers that need unit
        // length must rule that case out.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : zero();
    }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The result is perpendicular to both inputs. Swapping them flips its sign, and parallel
    // inputs give zero.
    static Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    // Multiplies component by component, unlike Dot, which sums the products.
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Here t may leave 0 to 1 and extrapolate: from 0 to 10 on one axis, 1.5 gives 15.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta)
    {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Within reach the target itself is returned, so repeated steps settle on it. Otherwise
        // the step has length maxDelta: from the origin towards 3, 4, 0 by 2, m is 5 and the
        // result 1.2, 1.6, 0. A negative maxDelta moves away from the target, and the zero test
        // then prevents dividing by m when both points coincide.
        return (m <= maxDelta || m == 0.0f) ? target : current + d / m * maxDelta;
    }
    static float Angle(const Vector3& from, const Vector3& to);

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Equality is approximate, as in the engine: within 1e-5 in distance.
    bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // The negation of the tolerant test, so tiny differences do not count as a change.
    bool operator!=(const Vector3& o) const { return !(*this == o); }
};

// Scaling gives the same result with the scalar on either side.
constexpr Vector3 operator*(float s, const Vector3& v)
{
    return v * s;
}

} // namespace engine
