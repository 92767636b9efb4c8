#pragma once

#include "engine/core/MonoBehaviour.h"

// A trigger volume on a pen or a wall: a collider tagged "player" entering it loses the level
// when isTriggerWithPlayer is set. It goes through the game manager's Lose, so the level is
// decided, traced and answered by the result panel like any other loss.
class DrawingTrigger final : public engine::MonoBehaviour
{
public:
    bool isTriggerWithPlayer = false;

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
