#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

// The game's one random source. Seeded by the app (--seed), so headless runs repeat.
class Random
{
public:
    static void InitState(uint32_t seed);
    // Integers: max exclusive (an empty range returns min). Floats: max inclusive.
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value(); // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
};

} // namespace engine
