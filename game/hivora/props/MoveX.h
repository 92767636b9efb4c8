#pragma once

#include "game/hivora/props/AxisMover.h"

// A platform sliding along the world x axis.
class MoveX final : public AxisMover
{
public:
    MoveX() : AxisMover(Axis::X) {}

    void MoveXLoop() { Slide(); }
};
