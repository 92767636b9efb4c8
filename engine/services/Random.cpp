/*
 * Draws its random numbers from one shared Mersenne Twister, so a draw shifts what later calls
 * return; without InitState the sequence starts from a fixed seed.
 */
#include "engine/services/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& Engine()
{
    static std::mt19937 engine{12345u};
    return engine;
}

float Unit()
{
    // 24 random bits give every float in [0, 1] the same spacing, both ends reachable.
    return static_cast<float>(Engine()() >> 8) / static_cast<float>((1u << 24) - 1u);
}
} // namespace

void Random::InitState(uint32_t seed)
{
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // The distribution takes closed bounds: Range(0, 3) draws from 0 to 2.
    std::uniform_int_distribution<int64_t> d(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(d(Engine()));
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * Unit();
}

float Random::value()
{
    return Unit();
}

// Draws points in the cube from -1 to 1 until one lies in the sphere, which keeps the spread even;
// about 52% pass, so roughly two tries.
Vector3 Random::insideUnitSphere()
{
    for (;;) {
        Vector3 p{Unit() * 2.0f - 1.0f, Unit() * 2.0f - 1.0f, Unit() * 2.0f - 1.0f};
        if (p.sqrMagnitude() <= 1.0f)
            return p;
    }
}

// Same rejection as insideUnitSphere, with about 79% of the points accepted.
Vector2 Random::insideUnitCircle()
{
    for (;;) {
        Vector2 p{Unit() * 2.0f - 1.0f, Unit() * 2.0f - 1.0f};
        if (p.sqrMagnitude() <= 1.0f)
            return p;
    }
}

} // namespace engine
