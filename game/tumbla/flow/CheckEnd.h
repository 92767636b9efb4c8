#pragma once

#include "engine/core/MonoBehaviour.h"

// A trigger volume of a level: the dot body (a collider whose own object is tagged "Dot")
// entering it decides the level at once: lost when enemies remain, won otherwise.
class CheckEnd final : public engine::MonoBehaviour
{
protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
