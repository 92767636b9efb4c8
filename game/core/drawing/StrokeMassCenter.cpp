/*
 * Estimates where a stroke balances by weighting each segment's midpoint with its length. Sample
 * adds to sum and count across calls until Reset, and Mean divides the two.
 */
#include "game/core/drawing/StrokeMassCenter.h"

#include <cmath>

using engine::Vector2;

void StrokeMassCenter::Sample(const std::vector<Vector2>& points, int width, int precision)
{
    for (int i = 0; i + 1 <= width - 1 && i + 1 < static_cast<int>(points.size()); ++i) {
        const Vector2 a = points[static_cast<size_t>(i)];
        const Vector2 b = points[static_cast<size_t>(i) + 1];
        const float s = Vector2::Distance(a, b) * static_cast<float>(precision);
        // The negated test also catches NaN, which would otherwise spoil sum for good.
        if (!(s >= 0.0f) || !std::isfinite(s))
            continue;
        // At precision 10 a segment of length 0.25 gives 2.5, hence 3 samples; a zero-length one
        // still counts once.
        const float samples = std::floor(s) + 1.0f;
        sum = sum + (a + b) * 0.5f * samples;
        count += static_cast<int>(samples);
    }
}

Vector2 StrokeMassCenter::Mean() const
{
    return count > 0 ? sum / static_cast<float>(count) : Vector2::zero();
}
