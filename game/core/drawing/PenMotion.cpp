#include "game/core/drawing/PenMotion.h"

#include <algorithm>

using engine::Vector2;

Vector2 PenMotion::Clamp(Vector2 p) const
{
    if (!(playArea.width > 0.0f && playArea.height > 0.0f))
        return p;
    return {std::clamp(p.x, playArea.x, playArea.xMax()), std::clamp(p.y, playArea.y, playArea.yMax())};
}

Vector2 PenMotion::StepTarget(Vector2 pen, Vector2 finger) const
{
    const Vector2 to = Clamp(finger);
    if (!(maxStep > 0.0f))
        return to;
    const Vector2 gap = to - pen;
    const float length = gap.magnitude();
    if (length <= maxStep)
        return to;
    return pen + gap * (maxStep / length);
}
