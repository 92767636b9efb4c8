#pragma once

#include "engine/math/Vector2.h"

#include <vector>

// The closed outline of a stroke of varying width, as both drawing managers give it to a
// polygon collider: for each index i of 0..n-2 the angle θ = atan2(p[i] - p[i+1]) + π/2 and the
// half-width h (widthStart at the first point, widthEnd at the last, linear in i/(n-2)) give the
// point p[i] + h(cos θ, sin θ), appended, and p[i] - h(cos θ, sin θ), put in front. The outline
// runs back along one side and forward along the other.
struct StrokeOutline
{
    float widthStart = 0.0f;
    float widthEnd = 0.0f;
    float angle = 0.0f; // radians; the last angle computed, kept between builds

    // Appends the outline of `points` to `out`. With reuseLastAngle the last index keeps the
    // angle of the previous build instead of computing one.
    void Build(const std::vector<engine::Vector2>& points, bool reuseLastAngle, std::vector<engine::Vector2>& out);
};
