#pragma once

#include "engine/core/MonoBehaviour.h"

// A trigger volume of a level: the dot body (a collider whose own object is tagged "Dot")
// entering it decides the level at once: lost when enemies remain, won otherwise. The body
// enters with every dot's collider; only the first one counts.
class CheckEnd final : public engine::MonoBehaviour
{
protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool mEntered = false;
};
