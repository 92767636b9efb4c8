#pragma once

#include "game/tumbla/machinery/ActiveItemView.h"

// An elevator of a Tumbla level. This is the part the level flow relies on: it registers with
// the game manager as a switchable item when it starts, and the dot body reverses it
// (ChangeDirMove) when it would crush the body against a floor or a ceiling. The platform's
// tweened travel between its two ends comes with the machinery; here the direction is a flag.
class ElevatorView final : public ActiveItemView
{
public:
    bool isMoveNegative = false; // heading towards its minimum

    bool IsMoveNegative() const { return isMoveNegative; }
    // Reverses at once.
    void ChangeDirMove() { isMoveNegative = !isMoveNegative; }

protected:
    void Start() override;
};
