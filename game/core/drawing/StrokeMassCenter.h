#pragma once

#include "engine/math/Vector2.h"

#include <vector>

// The centre-of-mass estimate of a stroke: a length-weighted mean of its segments' midpoints,
// quantised by `precision` samples per world unit. Each segment from p[i] to p[i+1], i from 0 to
// width - 2, adds its midpoint floor(length × precision) + 1 times.
struct StrokeMassCenter
{
    engine::Vector2 sum;
    int count = 0;

    void Reset()
    {
        sum = engine::Vector2::zero();
        count = 0;
    }
    void Sample(const std::vector<engine::Vector2>& points, int width, int precision);
    // The mean of the samples so far; (0, 0) without any.
    engine::Vector2 Mean() const;
};
