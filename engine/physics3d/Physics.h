#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/RaycastHit.h"

#include <cstdint>

namespace engine {

// Global 3D physics settings and queries of the current runtime's world.
class Physics
{
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    static Vector3 gravity();
    static void SetGravity(Vector3 value);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Symmetric; existing pairs are re-sorted at once.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The closest collider on the ray; false (and `hit` cleared) when there is none.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);

    // Positions, rotations and velocities of every body, for determinism checks.
    static uint64_t StateHash();
};

} // namespace engine
