/*
 * Stores a rotation as four floats, starting as no rotation, and uses it to turn vectors or
 * combine with other rotations. Products apply from right to left. Inverting and turning vectors
 * rely on unit length, which normalized restores after rounding has built up.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Rotations compose as in the engine: Euler(x, y, z) turns about z, then x, then y.
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, const Vector3& axis);
    // Negating the vector part gives the inverse only at unit length; other lengths would also
    // need a division.
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Each component in [0, 360).
    Vector3 eulerAngles() const;
    // A length below 1e-12 has no usable direction and gives identity.
    Quaternion normalized() const;

    // The right operand acts first, so a * b generally differs from b * a.
    Quaternion operator*(const Quaternion& o) const
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(const Vector3& v) const;
    // Tolerant of about 0.16 degrees. The sign counts here: q and -q compare unequal, although
    // Angle gives 0 between them.
    bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

} // namespace engine
