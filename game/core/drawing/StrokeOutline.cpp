/*
 * Turns a centre line into a polygon by offsetting points to both sides, at right angles to the
 * segment that follows. The caller empties the output first when it wants a fresh outline.
 */
#include "game/core/drawing/StrokeOutline.h"

#include "engine/math/Mathf.h"

#include <cmath>

using engine::Vector2;

namespace {
constexpr float kHalfPi = 1.5707964f;
}

void StrokeOutline::Build(const std::vector<Vector2>& p, bool reuseLastAngle, std::vector<Vector2>& out)
{
    const size_t n = p.size();
    if (n < 2)
        return;
    for (size_t i = 0; i + 1 < n; ++i) {
        const bool last = i == n - 2;
        if (!(reuseLastAngle && last))
            angle = std::atan2(p[i].y - p[i + 1].y, p[i].x - p[i + 1].x) + kHalfPi;
        // Four points give t = 0, 0.5 and 1; two points would divide by zero, hence the special
        // case.
        const float t = n > 2 ? engine::Mathf::Clamp01(static_cast<float>(i) / static_cast<float>(n - 2)) : 0.0f;
        const float h = (widthStart + (widthEnd - widthStart) * t) * 0.5f;
        const Vector2 side{h * std::cos(angle), h * std::sin(angle)};
        out.push_back(p[i] + side);
        // Inserting in front reverses this side, so two steps yield right1, right0, left0, left1,
        // a loop in order.
        out.insert(out.begin(), p[i] - side);
    }
}
