/*
 * A static front for the current runtime's PhysicsWorld2D: every call fetches that world and
 * forwards to it, and no state is kept here. The single-result queries are built on the ones that
 * return all hits, so both follow the same filtering and order.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {

Vector2 Physics2D::gravity()
{
    return PhysicsWorld2D::Get().gravity();
}
void Physics2D::SetGravity(Vector2 value)
{
    PhysicsWorld2D::Get().SetGravity(value);
}
bool Physics2D::queriesHitTriggers()
{
    return PhysicsWorld2D::Get().queriesHitTriggers;
}
void Physics2D::SetQueriesHitTriggers(bool value)
{
    PhysicsWorld2D::Get().queriesHitTriggers = value;
}
bool Physics2D::queriesStartInColliders()
{
    return PhysicsWorld2D::Get().queriesStartInColliders;
}
void Physics2D::SetQueriesStartInColliders(bool value)
{
    PhysicsWorld2D::Get().queriesStartInColliders = value;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask)
{
    // Gathers all hits and keeps the first, so it costs as much as RaycastAll. A default
    // RaycastHit2D means nothing was hit.
    auto hits = PhysicsWorld2D::Get().RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask)
{
    return PhysicsWorld2D::Get().RaycastAll(origin, direction, distance, layerMask);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask)
{
    // The offset gives the direction and its length the distance: (0, 0) to (3, 4) casts 5 units.
    // Equal end points give a zero direction, which turns the cast into a point probe.
    return Raycast(start, end - start, (end - start).magnitude(), layerMask);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int layerMask)
{
    return RaycastAll(start, end - start, (end - start).magnitude(), layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask)
{
    // Hits come sorted by collider id, so the lowest id wins when several colliders overlap the
    // point.
    auto hits = PhysicsWorld2D::Get().OverlapPointAll(point, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask)
{
    return PhysicsWorld2D::Get().OverlapPointAll(point, layerMask);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    PhysicsWorld2D::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2)
{
    return PhysicsWorld2D::Get().GetIgnoreLayerCollision(layer1, layer2);
}

uint64_t Physics2D::StateHash()
{
    return PhysicsWorld2D::Get().StateHash();
}

} // namespace engine
