#pragma once

#include "game/hivora/props/AxisMover.h"

// A platform sliding along the world y axis.
class MoveY final : public AxisMover
{
public:
    MoveY() : AxisMover(Axis::Y) {}

    void MoveYLoop() { Slide(); }
};
