/*
 * Forwards each static call to the 3D world of the current runtime. No state is kept here: the
 * world is looked up on each call, so settings belong to that world and not to this class.
 */
#include "engine/physics3d/Physics.h"

#include "engine/physics3d/PhysicsWorld3D.h"

namespace engine {

Vector3 Physics::gravity()
{
    return PhysicsWorld3D::Get().gravity();
}
void Physics::SetGravity(Vector3 value)
{
    PhysicsWorld3D::Get().SetGravity(value);
}
bool Physics::queriesHitTriggers()
{
    return PhysicsWorld3D::Get().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool value)
{
    // Written straight to the world's field, the same one the getter reads, with no further call.
    PhysicsWorld3D::Get().queriesHitTriggers = value;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    PhysicsWorld3D::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2)
{
    return PhysicsWorld3D::Get().GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask)
{
    return PhysicsWorld3D::Get().Raycast(origin, direction, hit, maxDistance, layerMask);
}

uint64_t Physics::StateHash()
{
    return PhysicsWorld3D::Get().StateHash();
}

} // namespace engine
