#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/RaycastHit2D.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;

// Global 2D physics settings and queries of the current runtime's world. Queries see every
// change made so far (pending colliders are built first). Layer masks select
// GameObject::layer values (bit n = layer n).
class Physics2D
{
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    static Vector2 gravity();
    static void SetGravity(Vector2 value);
    // Whether queries report trigger colliders (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Whether rays report colliders that contain their origin (default true).
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool value);

    // The closest hit. A zero direction (or distance 0) is a point probe: it reports a collider
    // containing the origin, triggers included, the first created when several do.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                int layerMask = DefaultRaycastLayers);
    // Every collider on the ray, closest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                                int layerMask = DefaultRaycastLayers);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);

    // Symmetric; takes effect on existing contacts (also of sleeping bodies) at the next step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Positions, angles and velocities of every body, for determinism checks.
    static uint64_t StateHash();
};

} // namespace engine
