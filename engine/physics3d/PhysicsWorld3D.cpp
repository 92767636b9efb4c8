/*
 * Steps rigid bodies, colliders and hinge joints in a Bullet dynamics world and keeps engine
 * transforms and Bullet poses in agreement. Registering a collider or joint only records it; Sync
 * later attaches colliders to bodies, rebuilds changed shapes and masses, and creates the hinge
 * constraints. Simulate runs Sync, pushes transform changes into Bullet, steps once, writes poses
 * back and hands contacts to the tracker. Bullet places a body at its centre of mass, so poses are
 * shifted by the object's com on the way in and out. Change stamps tell outside moves from the
 * world's own writes, and mContactStamp tells whether contacts must be collected anew.
 */
#include "engine/physics3d/PhysicsWorld3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/CapsuleBoxCollision.h"
#include "engine/physics3d/ContactTracker3D.h"
#include "engine/physics3d/HingeJoint.h"
#include "engine/physics3d/PhysicsObject3D.h"
#include "engine/physics3d/RaycastHit.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bullet's defaults (0.8 m/s, 1 rad/s, 2 s) freeze slow rolls and sleep late.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr float kDeactivationTime = 0.5f;
// A kinematic body that stood still this many steps is parked asleep, so what rests on it can sleep.
constexpr int kParkSteps = 5;
// Smallest radius or half extent a shape is built with. A box flattened on all three axes still
// has a volume of 8e-9, above the 1e-12 below which UpdateMass takes a body to have no volume.
constexpr float kMinExtent = 1e-3f;

btVector3 ToBt(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}

// Leaves scale out, since a Bullet transform is rigid; AddChild bakes the scale into the shape
// instead.
btTransform PoseOf(const Transform& t)
{
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// Ranks the modes for Combine: average lowest, then minimum, multiply and maximum.
int Priority(PhysicMaterialCombine mode)
{
    switch (mode) {
    case PhysicMaterialCombine::Minimum:
        return 1;
    case PhysicMaterialCombine::Multiply:
        return 2;
    case PhysicMaterialCombine::Maximum:
        return 3;
    default:
        return 0;
    }
}

// When two materials ask for different modes, the higher ranked one decides. Values 0.2 with
// Minimum and 0.8 with the average mode give 0.2; if both ask for the average they give 0.5.
// Swapping the two sides does not change the result.
float Combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb)
{
    const PhysicMaterialCombine mode = Priority(ma) >= Priority(mb) ? ma : mb;
    switch (mode) {
    case PhysicMaterialCombine::Minimum:
        return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
        return a * b;
    case PhysicMaterialCombine::Maximum:
        return std::max(a, b);
    default:
        return (a + b) * 0.5f;
    }
}

// Maps Bullet's child index back to a collider through the children list, which runs parallel to
// the inner compound. A shape outside a compound has no child index, so an index out of range
// falls back to the first entry, the only one a lone collider's object has.
const Collider* ColliderOf(const btCollisionObjectWrapper* wrap, int index)
{
    const auto* slot = static_cast<const PhysicsObject3D*>(wrap->getCollisionObject()->getUserPointer());
    if (!slot || slot->children.empty())
        return nullptr;
    if (index < 0 || index >= static_cast<int>(slot->children.size()))
        return slot->children.front();
    return slot->children[static_cast<size_t>(index)];
}

// Per collider pair materials: Bullet offers one friction per collision object, but every
// child of a compound keeps its own material.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1)
{
    const Collider* a = ColliderOf(w0, index0);
    const Collider* b = ColliderOf(w1, index1);
    // Leaves the friction and restitution that Bullet has already put on the point.
    if (!a || !b)
        return false;
    const PhysicMaterial& ma = a->sharedMaterial();
    const PhysicMaterial& mb = b->sharedMaterial();
    // A contact point has one sliding coefficient, taken from the dynamic frictions. It is bounded
    // only from below, as values above 1 are legitimate for friction.
    cp.m_combinedFriction =
        std::max(0.0f, Combine(ma.dynamicFriction, mb.dynamicFriction, ma.frictionCombine, mb.frictionCombine));
    // Restitution is held to 0..1, because more than 1 would add energy at each bounce.
    cp.m_combinedRestitution =
        std::clamp(Combine(ma.bounciness, mb.bounciness, ma.bounceCombine, mb.bounceCombine), 0.0f, 1.0f);
    return true;
}

// Builds the shape at its final world size and reports its volume, which AddChild uses as the
// child's weight in the body's mass properties.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& s, Vector3 scale, float& volume)
{
    // A mirrored axis has the same size as an unmirrored one: scale -2 counts as 2.
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (s.kind) {
    case ColliderShape::Kind::Sphere: {
        // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale (1,
        // 2, 1) becomes 1.
        const float r = std::max(kMinExtent, s.radius * std::max({scale.x, scale.y, scale.z}));
        volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
        return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Kind::Capsule: {
        const int d = std::clamp(s.direction, 0, 2);
        const float axisScale = d == 0 ? scale.x : d == 1 ? scale.y : scale.z;
        // The radius follows the larger of the two scales across the axis, the height only the
        // scale along it. Height 2 and radius 0.5 at scale 1 leave 1 between the centres; a
        // capsule no taller than its diameter leaves 0 and acts as a sphere.
        const float across = d == 0   ? std::max(scale.y, scale.z)
                             : d == 1 ? std::max(scale.x, scale.z)
                                      : std::max(scale.x, scale.y);
        const float r = std::max(kMinExtent, s.radius * across);
        // Our height includes both round ends; Bullet's is the distance between their centres.
        const float between = std::max(0.0f, s.height * axisScale - 2.0f * r);
        volume = Mathf::PI * r * r * between + 4.0f / 3.0f * Mathf::PI * r * r * r;
        if (d == 0)
            return std::make_unique<btCapsuleShapeX>(r, between);
        if (d == 2)
            return std::make_unique<btCapsuleShapeZ>(r, between);
        return std::make_unique<btCapsuleShape>(r, between);
    }
    default: {
        // The size is given as full edges while Bullet takes half extents, so an edge of 2 becomes
        // 1.
        const btVector3 half(std::max(kMinExtent, s.size.x * scale.x * 0.5f),
                             std::max(kMinExtent, s.size.y * scale.y * 0.5f),
                             std::max(kMinExtent, s.size.z * scale.z * 0.5f));
        volume = 8.0f * half.x() * half.y() * half.z();
        auto box = std::make_unique<btBoxShape>(half);
        // Holds the collision margin to a fifth of the thinnest half extent, so that a thin box is
        // not mostly margin. A half extent of 0.05 caps it at 0.01.
        box->setMargin(std::min(box->getMargin(), 0.2f * half.minAxis()));
        return box;
    }
    }
}

// Weight, moment and tensor are plain sums about the same origin, so a child can be taken out
// again with sign -1, without visiting the others.
void AddMass(PhysicsObject3D::ChildMass& total, const PhysicsObject3D::ChildMass& m, double sign)
{
    total.weight += sign * m.weight;
    for (size_t i = 0; i < 3; ++i)
        total.moment[i] += sign * m.moment[i];
    for (size_t i = 0; i < 6; ++i)
        total.tensor[i] += sign * m.tensor[i];
}

// Works at unit density, with the volume as weight, so that children can be summed before the
// body's real mass is known. UpdateMass scales the sum to that mass.
PhysicsObject3D::ChildMass MassOf(const btCollisionShape& shape, const btTransform& local, double weight)
{
    PhysicsObject3D::ChildMass m;
    m.weight = weight;
    btVector3 diag;
    // Bullet returns the inertia as a diagonal about the shape's own centre and along its own
    // axes.
    shape.calculateLocalInertia(static_cast<btScalar>(weight), diag);
    const btMatrix3x3 r = local.getBasis();
    const btVector3 p = local.getOrigin();
    double t[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Turns the diagonal into the body's axes as R * diag * R transposed, then shifts it.
            // A weight of 2 at (3, 0, 0) adds nothing to xx and 18 to both yy and zz.
            double v = 0.0;
            for (int k = 0; k < 3; ++k)
                v += static_cast<double>(r[i][k]) * diag[k] * r[j][k];
            // Parallel axis to the body origin.
            v += weight * ((i == j ? static_cast<double>(p.length2()) : 0.0) - static_cast<double>(p[i]) * p[j]);
            t[i][j] = v;
        }
    // The tensor is symmetric, so six of its nine entries describe it.
    m.tensor = {t[0][0], t[1][1], t[2][2], t[0][1], t[0][2], t[1][2]};
    m.moment = {weight * p.x(), weight * p.y(), weight * p.z()};
    return m;
}

} // namespace

// Owns the Bullet objects behind one world. Member order matters: the world refers to the
// dispatcher, broadphase, solver and configuration, so it is declared after them and destroyed
// before them.
struct PhysicsWorld3D::Engine
{
    // Decides which overlapping bounds become a pair, reading layer, trigger flag and kind from
    // the object behind each proxy. Bullet keeps the answer while the pair lives, so a change to
    // one of these needs the object removed and added again.
    struct Filter final : btOverlapFilterCallback
    {
        const PhysicsWorld3D* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
        {
            const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
            const auto* sa = static_cast<const PhysicsObject3D*>(a->getUserPointer());
            const auto* sb = static_cast<const PhysicsObject3D*>(b->getUserPointer());
            // A body and the triggers riding on it share one rigidbody and must not report each
            // other.
            if (!sa || !sb || (sa->rigidbody && sa->rigidbody == sb->rigidbody))
                return false;
            if (!world->LayersCollide(sa->layer, sb->layer))
                return false;
            const auto ka = sa->kind(), kb = sb->kind();
            // A trigger pairs with anything unless both sides are static. A riding trigger takes
            // its kind from its body, so it also notices static objects.
            if (sa->trigger || sb->trigger)
                return ka != PhysicsObject3D::Kind::Static || kb != PhysicsObject3D::Kind::Static;
            // Between solid objects at least one must be dynamic, since a contact between static
            // and kinematic ones has nothing to push.
            return ka == PhysicsObject3D::Kind::Dynamic || kb == PhysicsObject3D::Kind::Dynamic;
        }
    };

    Engine()
    {
        // Bullet looks the algorithm up by the ordered pair of shape types, so both orders are
        // registered. The swapped flag marks the one that receives the box first.
        boxCapsule.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
    }

    btDefaultCollisionConfiguration config;
    CapsuleBoxCollision::CreateFunc capsuleBox, boxCapsule;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Stands in as the shape of a body without solid colliders, as a Bullet body needs some shape.
    // All such bodies of this world share it.
    btEmptyShape empty;
    Filter filter;
};

// Holds at most one engine built ahead of time. The constructor moves it out, which leaves the
// slot empty for a later Prepare.
std::unique_ptr<PhysicsWorld3D::Engine>& PhysicsWorld3D::PreparedEngine()
{
    static std::unique_ptr<Engine> prepared;
    return prepared;
}

// Builds the Bullet side early so that constructing the next world costs less. Does nothing while
// a prepared engine is still waiting.
void PhysicsWorld3D::Prepare()
{
    if (!PreparedEngine())
        PreparedEngine() = std::make_unique<Engine>();
}

PhysicsWorld3D::PhysicsWorld3D()
    : mEngine(PreparedEngine() ? std::move(PreparedEngine()) : std::make_unique<Engine>()),
      mTracker(std::make_unique<ContactTracker3D>(*this))
{
    mDynamics = &mEngine->world;
    // The engine may have been built before this world existed, so its filter learns the world
    // only here, before objects are added and pairs are made.
    mEngine->filter.world = this;
    mDynamics->getPairCache()->setOverlapFilterCallback(&mEngine->filter);
    mDynamics->setGravity(ToBt(mGravity));
    // Both are Bullet globals, not settings of this world. The callback runs only for objects that
    // carry the custom material flag, which ConfigureBody and Attach set.
    gContactAddedCallback = &CombineMaterials;
    gDeactivationTime = kDeactivationTime;
}

// Takes things down against their dependencies: constraints first, as they refer to bodies, then
// the collision objects. The components are not owned here and may live on, so their back pointers
// are cleared.
PhysicsWorld3D::~PhysicsWorld3D()
{
    for (HingeJoint* j : mJoints)
        if (j)
            RemoveJoint(*j);
    for (auto& o : mObjects)
        if (o)
            RemoveFromWorld(*o);
    for (Collider* c : mColliders)
        if (c) {
            UnwatchChain(*c);
            c->mWorld = nullptr;
            c->mObject = nullptr;
        }
    for (Rigidbody* b : mBodies)
        if (b) {
            b->mWorld = nullptr;
            b->mObject = nullptr;
        }
    gContactAddedCallback = nullptr;
}

PhysicsWorld3D& PhysicsWorld3D::Get()
{
    return Runtime::Current().GetOrAddSystem<PhysicsWorld3D>();
}

void PhysicsWorld3D::SetGravity(Vector3 value)
{
    // A NaN or infinity here would spread into body velocities and poses, so the old gravity
    // stays.
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
        Debug::LogWarning("Physics gravity is not finite, ignored");
        return;
    }
    mGravity = value;
    mDynamics->setGravity(ToBt(value));
    // Bodies are set to ignore the world's gravity and carry their own, so each one has to be
    // told.
    for (Rigidbody* rb : mBodies)
        if (rb && rb->mObject)
            ConfigureBody(*rb);
}

// ---- layers ------------------------------------------------------------------------------

bool PhysicsWorld3D::LayersCollide(int a, int b) const
{
    // Layers outside 0..31 collide with everything. The check also keeps the shift below within
    // the width of the mask.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
        return true;
    // Bit b of entry a means that the pair is ignored, so a zeroed table lets everything collide.
    return ((mIgnore[static_cast<size_t>(a)] >> b) & 1u) == 0;
}

bool PhysicsWorld3D::GetIgnoreLayerCollision(int a, int b) const
{
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Debug::LogErrorf("Physics.GetIgnoreLayerCollision: layers {} and {} must be 0..31", a, b);
        return false;
    }
    return !LayersCollide(a, b);
}

void PhysicsWorld3D::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Debug::LogErrorf("Physics.IgnoreLayerCollision: layers {} and {} must be 0..31", a, b);
        return;
    }
    // Leaves early when nothing changes, which spares the objects on both layers a needless
    // removal.
    if (GetIgnoreLayerCollision(a, b) == ignore)
        return;
    // Writes both directions so that a lookup gives the same answer in either order: ignoring 2
    // and 5 sets bit 5 of entry 2 and bit 2 of entry 5. With equal layers the same bit is simply
    // written twice.
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        if (ignore)
            mIgnore[static_cast<size_t>(x)] |= 1u << y;
        else
            mIgnore[static_cast<size_t>(x)] &= ~(1u << y);
    }
    // Bullet filters pairs only when they are made: re-add the objects on those layers.
    for (auto& o : mObjects)
        if (o && o->inWorld && (o->layer == a || o->layer == b)) {
            RemoveFromWorld(*o);
            AddToWorld(*o);
        }
}

// ---- objects -----------------------------------------------------------------------------

PhysicsObject3D& PhysicsWorld3D::NewObject()
{
    // The object lives on the heap so that its address holds while the list grows; Bullet's user
    // pointers and the components keep that address.
    auto owned = std::make_unique<PhysicsObject3D>();
    PhysicsObject3D& o = *owned;
    o.id = mObjects.Add(std::move(owned));
    return o;
}

// Leaves the world before giving up the slot, as Bullet holds raw pointers to the object. An
// object with a rigidbody but no body of its own is a riding trigger, and the count undoes the one
// made in Attach. Null is accepted.
void PhysicsWorld3D::DeleteObject(PhysicsObject3D* object)
{
    if (!object)
        return;
    RemoveFromWorld(*object);
    if (!object->body && object->rigidbody)
        --mRidingTriggers;
    mObjects.Take(object->id);
}

// Simulate asks this to learn whether contacts may have changed since the last step.
bool PhysicsWorld3D::AnyAwake() const
{
    // Static objects never wake; a trigger riding a body never sleeps.
    if (mRidingTriggers > 0)
        return true;
    for (const Rigidbody* rb : mBodies)
        if (rb && rb->mObject && rb->mObject->inWorld && rb->mObject->body->isActive())
            return true;
    return false;
}

void PhysicsWorld3D::AddToWorld(PhysicsObject3D& o)
{
    if (o.inWorld)
        return;
    o.inWorld = true;
    // A changed set of objects can change contacts even when all bodies sleep, so the next step
    // must collect them.
    ++mContactStamp;
    if (o.body) {
        mDynamics->addRigidBody(o.body);
        const Rigidbody& rb = *o.rigidbody;
        // AddBody opts bodies out of the world's gravity, so it is set here per body, with zero
        // for kinematic bodies and those with useGravity off.
        o.body->setGravity(rb.mUseGravity && !rb.mIsKinematic ? ToBt(mGravity) : btVector3(0, 0, 0));
        if (rb.mIsKinematic)
            o.body->forceActivationState(ACTIVE_TAG);
        else
            o.body->activate(true);
        return;
    }
    mDynamics->addCollisionObject(o.object.get());
    const bool riding = o.rigidbody != nullptr;
    // Bullet skips a pair when both sides are inactive. A riding trigger stays awake so that it is
    // still tested against sleeping and static objects; a static one sleeps and costs nothing
    // against other sleepers.
    o.object->forceActivationState(riding ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

// Also drops the object's pairs and their contacts, which is why removing and adding again makes
// the filter judge them afresh. Calling it for an object outside the world does nothing.
void PhysicsWorld3D::RemoveFromWorld(PhysicsObject3D& o)
{
    if (!o.inWorld)
        return;
    o.inWorld = false;
    ++mContactStamp;
    if (o.body)
        mDynamics->removeRigidBody(o.body);
    else
        mDynamics->removeCollisionObject(o.object.get());
}

// ---- registration ------------------------------------------------------------------------

void PhysicsWorld3D::AddBody(Rigidbody& rb)
{
    // A set mWorld means the body is registered, so a second call is ignored.
    if (rb.mWorld)
        return;
    rb.mWorld = this;
    rb.mId = mBodies.Add(&rb);
    PhysicsObject3D& o = NewObject();
    o.rigidbody = &rb;
    o.layer = rb.gameObject().layer;
    o.motion = std::make_unique<btDefaultMotionState>();
    // Mass, inertia and the empty shape are placeholders until UpdateMass runs below.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mMass, nullptr, &mEngine->empty, btVector3(1, 1, 1));
    auto body = std::make_unique<btRigidBody>(info);
    o.body = body.get();
    o.object = std::move(body);
    o.object->setUserPointer(&o);
    o.body->setWorldTransform(PoseOf(rb.transform()));
    o.body->setInterpolationWorldTransform(o.body->getWorldTransform());
    // Keeps Bullet from overwriting the body's own gravity when the body is added or the world's
    // gravity changes.
    o.body->setFlags(o.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.mObject = &o;
    // Records the pose just used, so that FollowTransforms does not take it for an outside move.
    rb.mPoseStamp = rb.transform().ChangeStamp();
    ConfigureBody(rb);
    UpdateMass(o);
    // A velocity given before registration takes effect here. This has to follow ConfigureBody,
    // which sets the factors that remove the frozen axes.
    o.body->setLinearVelocity(ToBt(rb.mVelocity) * o.body->getLinearFactor());
    o.body->setAngularVelocity(ToBt(rb.mAngularVelocity) * o.body->getAngularFactor());
    AddToWorld(o);
    // Colliders already registered at or below this body may belong to it now, so the next Sync
    // looks up the body of all of them again.
    mAttachDirty = true;
}

void PhysicsWorld3D::RemoveBody(Rigidbody& rb)
{
    if (rb.mWorld != this)
        return;
    // Constraints point at the Bullet body and must go before it. The joints stay registered, and
    // SyncJoints can connect them again once their bodies are there.
    for (HingeJoint* j : mJoints)
        if (j && j->mConstraint && (j->mBodyA == &rb || j->mBodyB == &rb)) {
            mDynamics->removeConstraint(j->mConstraint.get());
            j->mConstraint.reset();
            j->mBodyA = j->mBodyB = nullptr;
        }
    // The body's own compound goes as a whole; taking its children out one by one would
    // refit the compound each time.
    for (Collider* c : mColliders) {
        if (!c || c->mRigidbody != &rb)
            continue;
        if (c->mObject == rb.mObject) {
            mTracker->DropCollider(c->mId);
            UnwatchChain(*c);
            c->mObject = nullptr;
            c->mRigidbody = nullptr;
            c->mChildIndex = -1;
        } else {
            // Riding triggers have objects of their own, which are deleted one at a time.
            Detach(*c);
        }
    }
    DeleteObject(rb.mObject);
    rb.mObject = nullptr;
    mBodies.Take(rb.mId);
    rb.mWorld = nullptr;
    // The orphaned colliders are still registered; the next Sync gives them a body further up or
    // makes them static.
    mAttachDirty = true;
}

// Applies changed settings with the body out of the world, so that its pairs are filtered again
// under its new kind. A body that was outside stays outside.
void PhysicsWorld3D::RefreshBody(Rigidbody& rb)
{
    if (!rb.mObject)
        return;
    PhysicsObject3D& o = *rb.mObject;
    const bool was = o.inWorld;
    RemoveFromWorld(o);
    ConfigureBody(rb);
    UpdateMass(o);
    if (was)
        AddToWorld(o);
    // Triggers take their kind from the body, so their pairs are out of date as well.
    for (auto& t : mObjects)
        if (t && t->trigger && t->rigidbody == &rb && t->inWorld) {
            RemoveFromWorld(*t);
            AddToWorld(*t);
        }
}

// Copies the component's settings into Bullet. It leaves the mass flag set, because switching
// between kinematic and dynamic also changes the mass, which UpdateMass applies.
void PhysicsWorld3D::ConfigureBody(Rigidbody& rb)
{
    PhysicsObject3D& o = *rb.mObject;
    btRigidBody& body = *o.body;
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb.mIsKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Bullet moves a kinematic body to the pose in its motion state, and attaching the state
        // reads that pose at once. It must hold the current pose first, or the body would jump to
        // an old one.
        o.motion->setWorldTransform(body.getWorldTransform());
        body.setMotionState(o.motion.get());
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMotionState(nullptr);
    }
    body.setCollisionFlags(flags);
    body.setGravity(rb.mUseGravity && !rb.mIsKinematic ? ToBt(mGravity) : btVector3(0, 0, 0));
    // Our drag scales velocity by 1 / (1 + drag dt) per step; Bullet's by (1 - d)^dt.
    auto damping = [this](float drag) {
        // With a step of 0.02 and drag 5, a step should scale velocity by 1 / 1.1. The damping is
        // then 1 - 1.1^-50, about 0.9915, and Bullet's (1 - 0.9915)^0.02 gives 1 / 1.1 again.
        const double dt = mLastDt;
        return static_cast<btScalar>(std::clamp(1.0 - std::pow(1.0 + dt * drag, -1.0 / dt), 0.0, 1.0));
    };
    body.setDamping(damping(rb.mDrag), damping(rb.mAngularDrag));
    const int c = rb.mConstraints;
    body.setLinearFactor({(c & RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                          (c & RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                          (c & RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f});
    body.setAngularFactor({(c & RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                           (c & RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                           (c & RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f});
    // Velocity writes bypass the factors; keep the current velocity inside them.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    o.massDirty = true;
}

// Only queues the collider. Finding its body and building its shape wait for Sync, so several
// changes made before it cost one attachment.
void PhysicsWorld3D::AddCollider(Collider& c)
{
    if (c.mWorld)
        return;
    c.mWorld = this;
    c.mId = mColliders.Add(&c);
    mPendingAttach.push_back(c.mId);
}

// The id may still sit in the pending, moved or dirty lists; their readers look it up again and
// skip it when the collider is gone.
void PhysicsWorld3D::RemoveCollider(Collider& c)
{
    if (c.mWorld != this)
        return;
    Detach(c);
    mColliders.Take(c.mId);
    c.mWorld = nullptr;
}

// Duplicates are harmless, since Sync sorts the list and drops them before rebuilding.
void PhysicsWorld3D::MarkShapeDirty(Collider& c)
{
    mShapeDirty.push_back(c.mId);
}

void PhysicsWorld3D::ColliderMoved(Collider& c, bool reparented)
{
    // The flag keeps an id from being queued again until FollowMovedColliders or Detach clears it.
    if (!c.mPoseDirty) {
        c.mPoseDirty = true;
        mMoved.push_back(c.mId);
    }
    // Its chain of transforms is another now, and so may be its body.
    if (reparented) {
        // With the chain unwatched, Sync starts watching the new one even if the collider keeps
        // the same body.
        UnwatchChain(c);
        mPendingAttach.push_back(c.mId);
    }
}

void PhysicsWorld3D::MarkMassDirty(Rigidbody& rb)
{
    if (rb.mObject)
        rb.mObject->massDirty = true;
}

// The constraint is made later, in SyncJoints, once the bodies it needs exist.
void PhysicsWorld3D::AddJoint(HingeJoint& j)
{
    if (j.mWorld)
        return;
    j.mWorld = this;
    j.mId = mJoints.Add(&j);
}

// The constraint leaves the world before it is destroyed, because Bullet holds only a raw pointer
// to it.
void PhysicsWorld3D::RemoveJoint(HingeJoint& j)
{
    if (j.mWorld != this)
        return;
    if (j.mConstraint)
        mDynamics->removeConstraint(j.mConstraint.get());
    j.mConstraint.reset();
    j.mBodyA = j.mBodyB = nullptr;
    mJoints.Take(j.mId);
    j.mWorld = nullptr;
}

// ---- attachment --------------------------------------------------------------------------

Rigidbody* PhysicsWorld3D::FindBodyFor(const Collider& c) const
{
    // Starts at the collider's own object and climbs, so the nearest body wins. Bodies not
    // registered with this world are passed over.
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->mWorld == this && rb->mObject)
            return rb;
    return nullptr;
}

uint64_t PhysicsWorld3D::RelativeStamp(const Collider& c) const
{
    // Stamps add up along the parent chain: the difference counts the transforms between the
    // collider and its body only.
    const uint64_t own = c.transform().ChangeStamp();
    // If the collider's stamp is 12 and the body's 9, the result is 3. Moving the body makes them
    // 13 and 10, still 3, so the child is not rebuilt.
    return c.mRigidbody ? own - c.mRigidbody->transform().ChangeStamp() : own;
}

void PhysicsWorld3D::WatchChain(Collider& c)
{
    // The transforms between the collider and its body change its place on the body; the
    // body's own moves are the body's. A static collider follows its whole parent chain.
    c.mChain.Watch(c, c.transform(), c.mRigidbody ? &c.mRigidbody->transform() : nullptr);
}

void PhysicsWorld3D::UnwatchChain(Collider& c)
{
    c.mChain.Unwatch(c);
}

// Puts a detached collider in its place: a solid one under a body joins that body's compound,
// while a static one or a trigger gets an object of its own.
void PhysicsWorld3D::Attach(Collider& c, Rigidbody* rb)
{
    c.mRigidbody = rb;
    PhysicsObject3D* target = nullptr;
    if (rb && !c.mIsTrigger) {
        target = rb->mObject;
    } else {
        PhysicsObject3D& o = NewObject();
        o.rigidbody = rb;
        if (rb)
            ++mRidingTriggers;
        o.collider = &c;
        o.trigger = c.mIsTrigger;
        o.layer = rb ? rb->gameObject().layer : c.gameObject().layer;
        o.object = std::make_unique<btCollisionObject>();
        o.object->setUserPointer(&o);
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        // With a body, this branch is reached only by triggers. They count as kinematic because
        // they are moved by code and not by the solver.
        flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (o.trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.object->setCollisionFlags(flags);
        o.object->setWorldTransform(PoseOf(rb ? rb->transform() : c.transform()));
        target = &o;
    }
    c.mObject = target;
    // Needs mRigidbody set, since the watched chain ends at the body.
    WatchChain(c);
    AddChild(*target, c);
    // A new object enters the world only now that it has a shape. A body's object was added by
    // AddBody.
    if (!target->body)
        AddToWorld(*target);
}

// Undoes Attach but leaves the collider registered, so it can be attached again. Clearing the
// dirty flag makes FollowMovedColliders pass over an id still in its list.
void PhysicsWorld3D::Detach(Collider& c)
{
    mTracker->DropCollider(c.mId);
    UnwatchChain(c);
    c.mPoseDirty = false;
    PhysicsObject3D* o = c.mObject;
    if (o) {
        // A body's object outlives its colliders and loses one child; a lone collider's object
        // goes with it.
        if (o->body)
            RemoveChild(*o, c);
        else
            DeleteObject(o);
    }
    c.mObject = nullptr;
    c.mRigidbody = nullptr;
    c.mChildIndex = -1;
}

void PhysicsWorld3D::AddChild(PhysicsObject3D& o, Collider& c)
{
    // Positions are taken relative to the body, or to the collider itself when it is static.
    const Transform& frame = o.rigidbody ? o.rigidbody->transform() : c.transform();
    const Transform& t = c.transform();
    const ColliderShape shape = c.Shape();
    ++mContactStamp;
    const Quaternion inv = Quaternion::Inverse(frame.rotation());
    // The world position of the centre is brought into the frame's axes but not divided by its
    // scale, as Bullet's frames have none. With an unrotated body at (10, 0, 0), a centre at (12,
    // 0, 0) ends up at (2, 0, 0).
    const Vector3 at = inv * (t.TransformPoint(shape.center) - frame.position());
    const btTransform local(ToBt(inv * t.rotation()), ToBt(at));
    float volume = 0.0f;
    std::unique_ptr<btCollisionShape> built = BuildShape(shape, t.lossyScale(), volume);
    if (!o.body) {
        SetLoneShape(o, c, local, std::move(built));
        return;
    }
    // The tree does not fit the children once they change. FollowTransforms settles it once before
    // the step, however many children came and went.
    o.inner.DropTree();
    o.inner.addChildShape(local, built.get());
    // children, shapes, masses and the inner compound's children share this index and must grow
    // and shrink together.
    c.mChildIndex = static_cast<int>(o.children.size());
    o.children.push_back(&c);
    o.shapes.push_back(std::move(built));
    o.masses.push_back(MassOf(*o.shapes.back(), local, volume));
    AddMass(o.total, o.masses.back(), 1.0);
    // The first child also brings the inner compound into the outer one; later children only
    // change its bounds.
    if (o.outer.getNumChildShapes() == 0)
        o.outer.addChildShape(btTransform(btQuaternion::getIdentity(), -o.com), &o.inner);
    else
        o.outer.recalculateLocalAabb();
    c.mPoseStamp = RelativeStamp(c);
    o.massDirty = true;
}

void PhysicsWorld3D::SetLoneShape(PhysicsObject3D& o, Collider& c, const btTransform& local,
                                  std::unique_ptr<btCollisionShape> shape)
{
    // A collider on an object of its own is the object's shape, with no compound around it, so
    // Bullet pairs it with a body's children directly. A new shape invalidates the algorithms
    // cached for the object's pairs, which were made for the old one.
    if (o.inWorld)
        mDynamics->getPairCache()->cleanProxyFromPairs(o.object->getBroadphaseHandle(), mDynamics->getDispatcher());
    // The object gets its new shape before the list below frees the old one, so it never points at
    // a destroyed shape.
    o.object->setCollisionShape(shape.get());
    o.shapes.clear();
    o.shapes.push_back(std::move(shape));
    o.children.assign(1, &c);
    o.local = local;
    c.mChildIndex = 0;
    c.mPoseStamp = RelativeStamp(c);
    if (o.rigidbody)
        PlaceTrigger(o);
    else
        o.object->setWorldTransform(PoseOf(c.transform()) * local);
    // Refreshes the bounds at once, so that a ray cast before the next step finds the collider in
    // its new place.
    if (o.inWorld)
        mDynamics->updateSingleAabb(o.object.get());
}

void PhysicsWorld3D::RemoveChild(PhysicsObject3D& o, Collider& c)
{
    // A child index that does not lead back to this collider means it is not a child here, and
    // nothing is changed.
    const int index = c.mChildIndex;
    if (index < 0 || index >= static_cast<int>(o.children.size()) || o.children[static_cast<size_t>(index)] != &c)
        return;
    const auto i = static_cast<size_t>(index);
    ++mContactStamp;
    // Must come before the swap, while index i still names this collider's mass.
    AddMass(o.total, o.masses[i], -1.0);
    // Bullet moves the last child into the freed slot; mirror that.
    o.inner.DropTree();
    o.inner.removeChildShapeByIndex(index);
    const size_t last = o.children.size() - 1;
    std::swap(o.children[i], o.children[last]);
    std::swap(o.shapes[i], o.shapes[last]);
    std::swap(o.masses[i], o.masses[last]);
    o.children.pop_back();
    o.shapes.pop_back();
    o.masses.pop_back();
    // Removing child 1 of four puts child 3 into slot 1, so that collider's index becomes 1. If
    // the last child was removed, nothing moved.
    if (i < o.children.size())
        o.children[i]->mChildIndex = index;
    if (o.children.empty()) {
        // Repeated adding and subtracting leaves rounding residue, which could pass for real
        // weight in UpdateMass.
        o.total = {};
        if (o.outer.getNumChildShapes() > 0)
            o.outer.removeChildShapeByIndex(0);
    } else {
        // The inner bounds come first, as the outer ones are derived from them.
        o.inner.recalculateLocalAabb();
        o.outer.recalculateLocalAabb();
    }
    o.massDirty = true;
}

// Turns the summed child masses into Bullet's mass, inertia and centre of mass, and moves the body
// frame to that centre without moving the body origin.
void PhysicsWorld3D::UpdateMass(PhysicsObject3D& o)
{
    o.massDirty = false;
    if (!o.body || !o.rigidbody)
        return;
    Rigidbody& rb = *o.rigidbody;
    btRigidBody& body = *o.body;
    const bool wantCompound = !o.children.empty();
    // Gaining the first collider or losing the last switches between the compound and the empty
    // shape. The body leaves the world meanwhile, because its pairs were made for the old shape.
    if (wantCompound != o.usesCompound) {
        const bool was = o.inWorld;
        RemoveFromWorld(o);
        body.setCollisionShape(wantCompound ? static_cast<btCollisionShape*>(&o.outer) : &mEngine->empty);
        o.usesCompound = wantCompound;
        if (was)
            AddToWorld(o);
    }
    const double w = o.total.weight;
    const double m = rb.mMass;
    btVector3 com(0, 0, 0);
    // A centre set by the user beats the computed one, which is the volume-weighted mean of the
    // child centres. Without volume it stays at the body origin.
    if (rb.mCustomCenter)
        com = ToBt(*rb.mCustomCenter);
    else if (w > 1e-12)
        com = btVector3(static_cast<btScalar>(o.total.moment[0] / w), static_cast<btScalar>(o.total.moment[1] / w),
                        static_cast<btScalar>(o.total.moment[2] / w));
    // Without volume there is no tensor to scale, so the body gets a tenth of its mass as inertia
    // about each axis and can still turn.
    btVector3 inertia(0.1f, 0.1f, 0.1f);
    if (w > 1e-12) {
        const double s = m / w;
        const double cx = com.x(), cy = com.y(), cz = com.z();
        // A custom centre far from the shapes can drive the differences below to zero or under;
        // this floor keeps the inertia positive.
        const double floor = 1e-6 * m;
        // Scales to the real mass and moves the tensor from the body origin to the centre. A unit
        // cube at x = 2 with mass 3 has a unit-density yy of 1/6 + 4, so 3 * 4.1667 - 3 * 4 = 0.5,
        // the cube's own inertia.
        inertia = btVector3(static_cast<btScalar>(std::max(floor, s * o.total.tensor[0] - m * (cy * cy + cz * cz))),
                            static_cast<btScalar>(std::max(floor, s * o.total.tensor[1] - m * (cx * cx + cz * cz))),
                            static_cast<btScalar>(std::max(floor, s * o.total.tensor[2] - m * (cx * cx + cy * cy))));
    } else {
        inertia *= static_cast<btScalar>(m);
    }
    // Bullet's body frame is the centre of mass: keep the body origin where it is.
    const btTransform origin = body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -o.com);
    o.com = com;
    // A centre at (0, 1, 0) puts the inner compound at (0, -1, 0), which leaves the colliders
    // where they were in the world.
    if (o.outer.getNumChildShapes() > 0)
        o.outer.updateChildTransform(0, btTransform(btQuaternion::getIdentity(), -com), true);
    const btTransform placed = origin * btTransform(btQuaternion::getIdentity(), com);
    body.setWorldTransform(placed);
    body.setInterpolationWorldTransform(placed);
    if (rb.mIsKinematic) {
        // The motion state has to follow, or the next step would pull the body back to the pose
        // for the old centre. Mass 0 is Bullet's way to say that nothing can push the body.
        o.motion->setWorldTransform(placed);
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        body.setMassProps(static_cast<btScalar>(m), inertia);
    }
    // The world-space inertia depends on mass and rotation, both possibly changed above.
    body.updateInertiaTensor();
    if (o.inWorld)
        mDynamics->updateSingleAabb(&body);
    // Hinge pivots are stored relative to the centre of mass, so these constraints have to be
    // rebuilt.
    for (HingeJoint* j : mJoints)
        if (j && j->mConstraint && (j->mBodyA == &rb || j->mBodyB == &rb))
            j->mDirty = true;
}

void PhysicsWorld3D::Sync()
{
    // A nested call returns at once and leaves the work to the pass already running.
    if (mSyncing)
        return;
    mSyncing = true;
    // New colliders are placed one by one; a body joining or leaving re-places them all.
    std::vector<uint32_t> pending = std::move(mPendingAttach);
    // A moved-from vector has no guaranteed content, so it is emptied. Ids queued while this pass
    // runs wait here for the next one.
    mPendingAttach.clear();
    if (mAttachDirty) {
        mAttachDirty = false;
        pending.clear();
        for (Collider* c : mColliders)
            if (c)
                pending.push_back(c->mId);
    }
    for (uint32_t id : pending) {
        Collider* c = ColliderById(id);
        if (!c)
            continue;
        Rigidbody* want = FindBodyFor(*c);
        // Placed means the right body and the right sort of object. Turning a solid collider into
        // a trigger fails this test, and it is attached anew.
        const bool placed = c->mObject && c->mRigidbody == want && c->mObject->trigger == c->mIsTrigger;
        if (placed) {
            if (!c->mChain.watching())
                WatchChain(*c);
            continue;
        }
        if (c->mObject)
            Detach(*c);
        Attach(*c, want);
    }
    // Colliders placed just now were built with their current shape.
    std::sort(pending.begin(), pending.end());
    std::sort(mShapeDirty.begin(), mShapeDirty.end());
    mShapeDirty.erase(std::unique(mShapeDirty.begin(), mShapeDirty.end()), mShapeDirty.end());
    for (uint32_t id : mShapeDirty)
        if (Collider* c = ColliderById(id);
            c && c->mObject && !std::binary_search(pending.begin(), pending.end(), id)) {
            // The body is reused without a search, because the loop above has settled which
            // collider belongs to which body.
            Rigidbody* rb = c->mRigidbody;
            Detach(*c);
            Attach(*c, rb);
        }
    mShapeDirty.clear();
    // Runs after the attachments, so a body that gained many colliders is updated once.
    for (auto& o : mObjects)
        if (o && o->massDirty)
            UpdateMass(*o);
    // Comes last because pivots are measured from the centres of mass computed just above.
    SyncJoints();
    mSyncing = false;
}

void PhysicsWorld3D::SyncJoints()
{
    for (HingeJoint* j : mJoints) {
        if (!j)
            continue;
        Rigidbody* self = j->GetComponent<Rigidbody>();
        Rigidbody* other = j->connectedBody();
        // Bullet fixes the bodies and frames of a hinge when it is created, so a change to them
        // means building a new one.
        const bool stale = j->mConstraint && (j->mDirty || j->mBodyA != self || j->mBodyB != other);
        if (stale) {
            mDynamics->removeConstraint(j->mConstraint.get());
            j->mConstraint.reset();
        }
        j->mDirty = false;
        // A joint whose bodies are not ready, or which names its own body as the other, stays
        // without a constraint and is looked at again at the next Sync.
        if (j->mConstraint || !self || !self->mObject || (other && !other->mObject) || other == self)
            continue;
        // Pivots and axes in Bullet's body frames (centre of mass).
        const btVector3 pivotA = ToBt(Vector3::Scale(j->mAnchor, self->transform().lossyScale())) - self->mObject->com;
        const btVector3 axisA = ToBt(j->mAxis.normalized());
        if (other) {
            // The same pivot and axis go through world space into the other body's frame, so the
            // two halves coincide in the pose the bodies have now.
            const Vector3 worldPivot = self->transform().TransformPoint(j->mAnchor);
            const Vector3 worldAxis = self->transform().TransformDirection(j->mAxis.normalized());
            const Quaternion inv = Quaternion::Inverse(other->transform().rotation());
            const btVector3 pivotB = ToBt(inv * (worldPivot - other->transform().position())) - other->mObject->com;
            const btVector3 axisB = ToBt(inv * worldAxis);
            j->mConstraint = std::make_unique<btHingeConstraint>(*self->mObject->body, *other->mObject->body, pivotA,
                                                                 pivotB, axisA, axisB);
        } else {
            // Without a second body the hinge holds to the world, at the point where the pivot is
            // now.
            j->mConstraint = std::make_unique<btHingeConstraint>(*self->mObject->body, pivotA, axisA);
        }
        j->mBodyA = self;
        j->mBodyB = other;
        // The flag turns off collisions between the two linked bodies.
        mDynamics->addConstraint(j->mConstraint.get(), true);
        j->ApplySettings();
    }
}

// ---- stepping ----------------------------------------------------------------------------

void PhysicsWorld3D::RelayerObjects()
{
    // An object takes its body's layer, or its one collider's; layers are plain fields, so they
    // are compared here, per object. Changed ones are re-added in the order of their first
    // collider.
    std::vector<std::pair<uint32_t, PhysicsObject3D*>> changed;
    for (auto& up : mObjects) {
        PhysicsObject3D* o = up.get();
        if (!o || !o->inWorld || o->children.empty())
            continue;
        const int layer = o->rigidbody ? o->rigidbody->gameObject().layer : o->collider->gameObject().layer;
        if (layer == o->layer)
            continue;
        uint32_t first = o->children.front()->mId;
        for (const Collider* c : o->children)
            first = std::min(first, c->mId);
        // A collider belongs to one object, so these smallest ids differ and settle the sort. The
        // pointer, whose order could vary between runs, never decides.
        changed.emplace_back(first, o);
    }
    std::sort(changed.begin(), changed.end());
    for (auto [first, o] : changed) {
        o->layer = o->rigidbody ? o->rigidbody->gameObject().layer : o->collider->gameObject().layer;
        RemoveFromWorld(*o);
        AddToWorld(*o);
    }
}

void PhysicsWorld3D::FollowMovedColliders()
{
    if (mMoved.empty())
        return;
    // Takes the list over and empties the member. Sorting by id makes the rebuild order
    // independent of the order of the moves.
    std::vector<uint32_t> moved = std::move(mMoved);
    mMoved.clear();
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    for (uint32_t id : moved) {
        Collider* c = ColliderById(id);
        if (!c || !c->mPoseDirty)
            continue;
        c->mPoseDirty = false;
        // An equal stamp means that the collider kept its place on its body, or that an attachment
        // has since rebuilt it at this pose.
        if (!c->mObject || RelativeStamp(*c) == c->mPoseStamp)
            continue;
        PhysicsObject3D& o = *c->mObject;
        // Rebuilding the child picks up a new scale; a collider on its own object also moves it.
        if (o.body)
            RemoveChild(o, *c);
        // For a collider on an object of its own this replaces the shape and pose in place,
        // without leaving the world.
        AddChild(o, *c);
    }
}

// Brings Bullet up to date before a step. Layers, colliders and masses come first, because the
// body poses below are offset by the final centre of mass.
void PhysicsWorld3D::FollowTransforms(float dt)
{
    RelayerObjects();
    FollowMovedColliders();
    for (auto& up : mObjects)
        if (up && up->massDirty)
            UpdateMass(*up);
    for (Rigidbody* rb : mBodies) {
        if (!rb || !rb->mObject)
            continue;
        PhysicsObject3D& o = *rb->mObject;
        o.inner.Settle();
        btRigidBody& body = *o.body;
        const Transform& t = rb->transform();
        const btTransform com(btQuaternion::getIdentity(), o.com);
        // WriteBack records the stamp of its own writes, so a difference means that something else
        // moved the transform.
        if (t.ChangeStamp() != rb->mPoseStamp) {
            if (rb->mIsKinematic) {
                // A kinematic body moves to its new pose during the step, so Bullet gives it a
                // velocity and it can push others. A dynamic one is put there directly and woken.
                rb->mMoveTarget = t.position();
                rb->mRotateTarget = t.rotation();
            } else {
                const btTransform placed = PoseOf(t) * com;
                body.setWorldTransform(placed);
                body.setInterpolationWorldTransform(placed);
                body.activate(true);
            }
            rb->mPoseStamp = t.ChangeStamp();
        }
        if (rb->mIsKinematic) {
            if (rb->mMoveTarget || rb->mRotateTarget) {
                const btTransform current = body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -o.com);
                // If only one of position and rotation was asked for, the other keeps its current
                // value.
                const btVector3 p = rb->mMoveTarget ? ToBt(*rb->mMoveTarget) : current.getOrigin();
                const btQuaternion q = rb->mRotateTarget ? ToBt(*rb->mRotateTarget) : current.getRotation();
                o.motion->setWorldTransform(btTransform(q, p) * com);
                body.forceActivationState(ACTIVE_TAG);
                rb->mMoveTarget.reset();
                rb->mRotateTarget.reset();
                rb->mStillSteps = 0;
            } else if (++rb->mStillSteps == kParkSteps) {
                // Done once, when the count reaches the limit. A new target resets the count and
                // wakes the body.
                body.setLinearVelocity({0, 0, 0});
                body.setAngularVelocity({0, 0, 0});
                body.forceActivationState(ISLAND_SLEEPING);
            }
        } else if (rb->mMoveTarget || rb->mRotateTarget) {
            // Converts to the body origin, where targets are given, and back to the centre of mass
            // below.
            const btTransform current = body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -o.com);
            const btVector3 p = rb->mMoveTarget ? ToBt(*rb->mMoveTarget) : current.getOrigin();
            const btQuaternion q = rb->mRotateTarget ? ToBt(*rb->mRotateTarget) : current.getRotation();
            body.setWorldTransform(btTransform(q, p) * com);
            body.activate(true);
            rb->mMoveTarget.reset();
            rb->mRotateTarget.reset();
        }
        // Taken after all placement, so these are the velocities the body has going into the step.
        o.preLinear = body.getLinearVelocity();
        o.preAngular = body.getAngularVelocity();
    }
    PlaceTriggers();
    // ConfigureBody uses this step length to turn drag into damping.
    mLastDt = dt;
}

// Goes from the centre-of-mass pose back to the body origin, then to the collider's place on it.
// It uses the Bullet pose, so it is right even before WriteBack has updated the transform.
void PhysicsWorld3D::PlaceTrigger(PhysicsObject3D& o)
{
    if (!o.rigidbody->mObject)
        return;
    const PhysicsObject3D& owner = *o.rigidbody->mObject;
    o.object->setWorldTransform(owner.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -owner.com) *
                                o.local);
}

// Simulate calls this before the step through FollowTransforms, so overlaps are found at the right
// place, and again after it, so queries meet the triggers where the bodies ended.
void PhysicsWorld3D::PlaceTriggers()
{
    if (mRidingTriggers == 0)
        return;
    for (auto& up : mObjects)
        if (PhysicsObject3D* o = up.get(); o && !o->body && o->rigidbody)
            PlaceTrigger(*o);
}

void PhysicsWorld3D::WriteBack()
{
    for (Rigidbody* rb : mBodies) {
        if (!rb || !rb->mObject)
            continue;
        PhysicsObject3D& o = *rb->mObject;
        btRigidBody& body = *o.body;
        if (body.getActivationState() == ISLAND_SLEEPING) {
            // Asleep means still: report exactly zero.
            body.setLinearVelocity({0, 0, 0});
            body.setAngularVelocity({0, 0, 0});
            // A sleeping dynamic body has not moved, so its transform and stamp are left alone. A
            // kinematic one still gets its pose written.
            if (!rb->mIsKinematic)
                continue;
        }
        if (!rb->mIsKinematic) {
            const btVector3 w = body.getAngularVelocity();
            // A spin of 14 under a limit of 7 is halved and keeps its axis. A negative limit
            // counts as 0, and the strict comparison below keeps a zero spin out of the division.
            const btScalar limit = std::max(0.0f, rb->mMaxAngularVelocity);
            if (w.length2() > limit * limit)
                body.setAngularVelocity(w * (limit / w.length()));
        }
        const btTransform origin = body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -o.com);
        Transform& t = rb->transform();
        t.SetPositionAndRotation(FromBt(origin.getOrigin()), FromBt(origin.getRotation()));
        // Has to follow the write, or the next FollowTransforms would take it for an outside move
        // and wake the body.
        rb->mPoseStamp = t.ChangeStamp();
    }
}

void PhysicsWorld3D::Simulate(float dt)
{
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f))
        return;
    mBodies.Compact();
    mColliders.Compact();
    mJoints.Compact();
    mObjects.Compact();
    Sync();
    FollowTransforms(dt);
    // Evaluated after FollowTransforms, which can wake bodies or change the set of objects, and
    // before the step, which can put bodies to sleep.
    const bool still = mContactStamp == mCollectedStamp && !AnyAwake();
    // Zero substeps makes Bullet advance by exactly dt in one step, with no accumulator and no
    // interpolation.
    mDynamics->stepSimulation(dt, 0);
    WriteBack();
    PlaceTriggers();
    if (still)
        mTracker->KeepStill();
    else
        mTracker->Collect(mEngine->dispatcher);
    // Recorded before Dispatch, so that a change made during it counts as new and the next step
    // collects.
    mCollectedStamp = mContactStamp;
    mTracker->Dispatch();
}

// ---- queries and state -------------------------------------------------------------------

bool PhysicsWorld3D::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask)
{
    // Cleared first, so a miss leaves an empty hit and not an earlier result.
    hit = {};
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z))
        return false;
    // Colliders added since the last step can be hit too. Moved transforms are followed only in
    // Simulate.
    Sync();
    // Keeps the ray end finite, so an infinite maxDistance is allowed.
    const float length = std::min(maxDistance, 1e5f);
    struct Closest final : btCollisionWorld::RayResultCallback
    {
        const PhysicsWorld3D* world = nullptr;
        int mask = 0;
        Collider* collider = nullptr;
        btVector3 normal;
        // Replaces Bullet's own group test with the layer mask, where a layer 3 object needs bit 3
        // set, and with the world's setting for triggers.
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* slot = static_cast<const PhysicsObject3D*>(o->getUserPointer());
            return slot && ((1u << slot->layer) & static_cast<uint32_t>(mask)) != 0 &&
                   (!slot->trigger || world->queriesHitTriggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
        {
            const auto* slot = static_cast<const PhysicsObject3D*>(r.m_collisionObject->getUserPointer());
            // For a compound, Bullet puts the child index in this field; a lone shape has no info,
            // and index 0 is its only collider.
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            if (!slot || slot->children.empty())
                return m_closestHitFraction;
            collider =
                slot->children[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(slot->children.size()) - 1))];
            // Narrows the search, so that Bullet drops hits farther away than this one.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.world = this;
    cb.mask = layerMask;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    mDynamics->rayTest(from, to, cb);
    if (!cb.collider)
        return false;
    hit.collider = cb.collider;
    hit.rigidbody = cb.collider->mRigidbody;
    // A collider on a body reports the body's transform; a static one reports its own.
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &cb.collider->transform();
    // The fraction runs along the shortened ray: 0.25 of a length of 40 is 10.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal).normalized();
    return true;
}

size_t PhysicsWorld3D::TouchingPairs() const
{
    return mTracker->touchingPairs();
}

// Fingerprints the bodies' ids, poses and velocities to compare two runs. Bytes are mixed in list
// order, so the same values in another order give another hash, and so does 0.0 in place of -0.0.
uint64_t PhysicsWorld3D::StateHash() const
{
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    };
    for (const Rigidbody* rb : mBodies) {
        if (!rb || !rb->mObject)
            continue;
        const btRigidBody& b = *rb->mObject->body;
        const btTransform& t = b.getWorldTransform();
        const btQuaternion q = t.getRotation();
        // Copied into plain floats because btVector3 carries a fourth component that means nothing
        // here and would disturb the hash.
        const float values[13] = {t.getOrigin().x(),
                                  t.getOrigin().y(),
                                  t.getOrigin().z(),
                                  q.x(),
                                  q.y(),
                                  q.z(),
                                  q.w(),
                                  b.getLinearVelocity().x(),
                                  b.getLinearVelocity().y(),
                                  b.getLinearVelocity().z(),
                                  b.getAngularVelocity().x(),
                                  b.getAngularVelocity().y(),
                                  b.getAngularVelocity().z()};
        mix(&rb->mId, sizeof(rb->mId));
        mix(values, sizeof(values));
    }
    return hash;
}

} // namespace engine
