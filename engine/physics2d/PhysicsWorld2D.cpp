/*
 * Runs the Box2D world behind the 2D components. Components register here and their changes pile
 * up in lists of ids; Sync turns these into bodies, fixtures, masses and joints, both before a
 * step and before a query. Simulate then pushes transform changes into Box2D, steps it, writes the
 * resulting poses back to the transforms and finally dispatches the contacts. Box2D objects carry
 * registry ids rather than pointers to components, and change stamps tell a transform moved by
 * other code from one this class wrote itself.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ContactTracker2D.h"
#include "engine/physics2d/ConvexDecomposition.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/ShapeSink2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// RaycastAll shortens longer rays to this, so that an infinite distance still gives Box2D a finite
// end point.
constexpr float kMaxRayLength = 1e5f;
// Shortest edge, after scaling, that AddEdge still passes on.
constexpr float kMinEdgeLength = 1e-4f;

b2Vec2 ToB2(Vector2 v)
{
    return {v.x, v.y};
}
Vector2 FromB2(b2Vec2 v)
{
    return {v.x, v.y};
}

// Transforms hold degrees and Box2D wants radians.
float ZAngle(const Transform& t)
{
    return t.eulerAngles().z * Mathf::Deg2Rad;
}

// An id may be queued many times between two syncs. Sorting makes the work happen once per id and
// in the same order whatever the order of the calls.
void SortUnique(std::vector<uint32_t>& ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// Maps a collider's local shapes onto its body and keeps only what Box2D accepts. Shapes are
// placed relative to the transform that owns the body, not to the Box2D body's pose: a body
// moved through its transform reaches its new pose only in the next step, after this build.
class FixtureBuilder final : public ShapeSink2D
{
public:
    FixtureBuilder(Collider2D& collider, const Transform& bodyTransform, b2Body& body, b2FixtureDef def,
                   std::vector<b2Fixture*>& out)
        : mTransform(collider.transform()), mBody(body), mDef(def), mOut(out)
    {
        const Vector3 p = bodyTransform.position();
        mBodyFrame.Set({p.x, p.y}, ZAngle(bodyTransform));
        const Vector3 s = mTransform.lossyScale();
        // A circle can't become an ellipse, so the larger axis decides: a scale of (2, -3) makes a
        // radius of 1 into 3.
        mRadiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
    }

    void AddPolygon(std::span<const Vector2> points) override
    {
        std::vector<Vector2> mapped;
        for (Vector2 p : points)
            mapped.push_back(Map(p));
        // Checked after mapping, because scale can flatten a good piece or shrink it below the
        // limits. Taking the hull also restores the counter-clockwise winding that a mirrored
        // scale reverses.
        std::vector<Vector2> piece = ConvexDecomposition::ValidPiece(mapped);
        if (piece.empty()) {
            ++dropped;
            return;
        }
        // A piece that passed ValidPiece has no more vertices than Box2D allows, so the fixed
        // array is large enough.
        std::array<b2Vec2, b2_maxPolygonVertices> verts;
        for (size_t i = 0; i < piece.size(); ++i)
            verts[i] = ToB2(piece[i]);
        b2PolygonShape shape;
        shape.Set(verts.data(), static_cast<int32>(piece.size()));
        Create(shape);
    }

    void AddCircle(Vector2 center, float radius) override
    {
        const float r = radius * mRadiusScale;
        const Vector2 c = Map(center);
        // Written as a negated comparison so that a NaN radius is dropped as well.
        if (!(r > 0.0f) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y)) {
            ++dropped;
            return;
        }
        b2CircleShape shape;
        shape.m_p = ToB2(c);
        shape.m_radius = r;
        Create(shape);
    }

    void AddEdge(Vector2 a, Vector2 b) override
    {
        const Vector2 ma = Map(a), mb = Map(b);
        if (!std::isfinite(ma.x) || !std::isfinite(ma.y) || !std::isfinite(mb.x) || !std::isfinite(mb.y) ||
            Vector2::Distance(ma, mb) < kMinEdgeLength) {
            ++dropped;
            return;
        }
        b2EdgeShape shape;
        shape.SetTwoSided(ToB2(ma), ToB2(mb));
        Create(shape);
    }

    void ReportDropped(int count) override { dropped += count; }

    // Pieces left out so far, both here and by the collider itself through ReportDropped;
    // BuildFixtures turns the sum into one warning.
    int dropped = 0;

private:
    // Goes from the collider's space to the world and back into the body's frame. With an
    // unrotated body at (10, 0), a point that lands at (12, 1) in the world becomes (2, 1) on the
    // body.
    Vector2 Map(Vector2 local) const
    {
        const Vector3 world = mTransform.TransformPoint({local.x, local.y, 0.0f});
        return FromB2(b2MulT(mBodyFrame, b2Vec2{world.x, world.y}));
    }
    void Create(const b2Shape& shape)
    {
        b2FixtureDef def = mDef;
        // Box2D clones the shape in CreateFixture, so the callers' local shapes may go out of
        // scope afterwards.
        def.shape = &shape;
        // Density 0 at creation skips Box2D's per-fixture mass reset (quadratic over a long
        // stroke); the real density is set afterwards and the mass applied once.
        const float density = def.density;
        def.density = 0.0f;
        b2Fixture* f = mBody.CreateFixture(&def);
        f->SetDensity(density);
        mOut.push_back(f);
    }

    const Transform& mTransform;
    // Holds position and rotation but no scale; the scale is already in the mapped points, since
    // Box2D bodies have none.
    b2Transform mBodyFrame;
    b2Body& mBody;
    b2FixtureDef mDef;
    // The collider's own fixture list, which DestroyFixtures later walks to remove exactly what
    // was built here.
    std::vector<b2Fixture*>& mOut;
    float mRadiusScale = 1.0f;
};

} // namespace

// Receives Box2D's callbacks for the world. User data holds the id of a collider or joint, so each
// callback looks the component up and copes with one that is no longer registered.
struct PhysicsWorld2D::Hooks final : b2ContactListener, b2ContactFilter, b2DestructionListener
{
    explicit Hooks(PhysicsWorld2D& w) : world(w) {}

    // Just records the contact: Box2D is locked during a step and bodies can't be created or
    // destroyed then. Simulate dispatches once the step is over.
    void BeginContact(b2Contact* contact) override { world.mTracker->RecordBegin(*contact); }

    // Replaces Box2D's own category and mask test with the layer table. It reads the cached layer,
    // so a changed GameObject layer counts only after FollowTransforms has copied it and
    // refiltered the collider.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        const Collider2D* ca = world.ColliderById(static_cast<uint32_t>(a->GetUserData().pointer));
        const Collider2D* cb = world.ColliderById(static_cast<uint32_t>(b->GetUserData().pointer));
        return ca && cb && world.LayersCollide(ca->mLayer, cb->mLayer);
    }

    // Box2D calls this for joints that vanish along with a destroyed body. Clearing the pointer
    // keeps RemoveJoint from destroying the joint a second time and lets SyncJoints build a new
    // one.
    void SayGoodbye(b2Joint* joint) override
    {
        if (Joint2D* j = world.mJoints.Get(static_cast<uint32_t>(joint->GetUserData().pointer)))
            j->mJoint = nullptr;
    }
    void SayGoodbye(b2Fixture*) override {}

    PhysicsWorld2D& world;
};

PhysicsWorld2D::PhysicsWorld2D()
    : mWorld(std::make_unique<b2World>(b2Vec2{0.0f, -9.81f})), mHooks(std::make_unique<Hooks>(*this)),
      mTracker(std::make_unique<ContactTracker2D>(*this))
{
    mWorld->SetContactListener(mHooks.get());
    mWorld->SetContactFilter(mHooks.get());
    mWorld->SetDestructionListener(mHooks.get());
    // A static body at the origin with no rotation, used as the other end of joints without a
    // connected body. Its local coordinates equal world coordinates.
    b2BodyDef ground;
    mGround = mWorld->CreateBody(&ground);
}

// Components can outlive the world, so each is told that it is gone. Their later removal calls
// then find mWorld null and do nothing, instead of reaching into freed Box2D objects.
PhysicsWorld2D::~PhysicsWorld2D()
{
    for (Collider2D* c : mColliders)
        if (c) {
            c->mChain.Unwatch(*c);
            c->mWorld = nullptr;
            c->mBody = nullptr;
            c->mFixtures.clear();
        }
    for (Rigidbody2D* b : mBodies)
        if (b) {
            b->mWorld = nullptr;
            b->mBody = nullptr;
        }
    for (Joint2D* j : mJoints)
        if (j) {
            j->mWorld = nullptr;
            j->mJoint = nullptr;
        }
    mWorld->SetContactListener(nullptr);
    mWorld->SetDestructionListener(nullptr);
}

// Each runtime has its own world, created the first time anything asks for it.
PhysicsWorld2D& PhysicsWorld2D::Get()
{
    return Runtime::Current().GetOrAddSystem<PhysicsWorld2D>();
}

Vector2 PhysicsWorld2D::gravity() const
{
    return FromB2(mWorld->GetGravity());
}

void PhysicsWorld2D::SetGravity(Vector2 value)
{
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
        Debug::LogWarning("Physics2D gravity is not finite, ignored");
        return;
    }
    mWorld->SetGravity(ToB2(value));
    // Box2D doesn't apply gravity to sleeping bodies, so a resting body would ignore the new value
    // until something else woke it.
    for (b2Body* b = mWorld->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody)
            b->SetAwake(true);
}

// ---- layers ------------------------------------------------------------------------------

bool PhysicsWorld2D::LayersCollide(int a, int b) const
{
    // Keeps the index and the shift below in range; a layer outside the table collides with
    // everything.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
        return true;
    // Bit b of row a means the pair is ignored. With layers 3 and 5 switched off, row 3 has bit 5
    // set and row 5 has bit 3 set.
    return ((mIgnore[static_cast<size_t>(a)] >> b) & 1u) == 0;
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int a, int b) const
{
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Debug::LogErrorf("Physics2D.GetIgnoreLayerCollision: layers {} and {} must be 0..31", a, b);
        return false;
    }
    return !LayersCollide(a, b);
}

void PhysicsWorld2D::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Debug::LogErrorf("Physics2D.IgnoreLayerCollision: layers {} and {} must be 0..31", a, b);
        return;
    }
    // An unchanged setting stops here, which spares the refiltering and leaves sleeping bodies
    // asleep.
    if (GetIgnoreLayerCollision(a, b) == ignore)
        return;
    // Both rows are written, so the answer doesn't depend on the order of the two layers.
    auto set = [&](int x, int y) {
        if (ignore)
            mIgnore[static_cast<size_t>(x)] |= 1u << y;
        else
            mIgnore[static_cast<size_t>(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Places waiting colliders and finishes pending rebuilds first, so that Refilter works on
    // current bodies and fixtures.
    Sync();
    for (Collider2D* c : mColliders)
        if (c && (c->mLayer == a || c->mLayer == b))
            Refilter(*c);
}

void PhysicsWorld2D::Refilter(Collider2D& collider)
{
    // Without this, Simulate could skip the step in a scene that has no rigidbodies, and the new
    // filter would not be applied.
    mShapesMoved = true;
    for (b2Fixture* f : collider.mFixtures)
        f->Refilter();
    // Box2D starts new contacts of sleeping bodies only once they wake.
    if (collider.mBody && collider.mBody->GetType() != b2_staticBody)
        collider.mBody->SetAwake(true);
}

// ---- registration ------------------------------------------------------------------------

void PhysicsWorld2D::AddBody(Rigidbody2D& rb)
{
    // A body that is already registered is left as it is. The Box2D body is made right away,
    // unlike colliders, which wait for Sync; its mass is applied there too, once the fixtures
    // exist.
    if (rb.mWorld)
        return;
    rb.mWorld = this;
    rb.mId = mBodies.Add(&rb);
    const Transform& t = rb.transform();
    b2BodyDef def;
    switch (rb.mBodyType) {
    case RigidbodyType2D::Kinematic:
        def.type = b2_kinematicBody;
        break;
    case RigidbodyType2D::Static:
        def.type = b2_staticBody;
        break;
    default:
        def.type = b2_dynamicBody;
        break;
    }
    const Vector3 p = t.position();
    def.position = {p.x, p.y};
    def.angle = ZAngle(t);
    if (rb.mBodyType != RigidbodyType2D::Static) {
        def.linearVelocity = ToB2(rb.mVelocity);
        def.angularVelocity = rb.mAngularVelocity * Mathf::Deg2Rad;
    }
    def.gravityScale = rb.mGravityScale;
    def.linearDamping = rb.mDrag;
    def.angularDamping = rb.mAngularDrag;
    def.fixedRotation = rb.freezeRotation();
    def.bullet = rb.mBullet;
    rb.mBody = mWorld->CreateBody(&def);
    // Where the FreezePosition constraints hold the body; FollowTransforms updates it when other
    // code moves the transform.
    rb.mFrozenPosition = {p.x, p.y};
    // The last transform state Box2D knows of. A different stamp later means that somebody else
    // moved the transform.
    rb.mPoseStamp = t.ChangeStamp();
    // Colliders on this object or below it may belong to the new body now, so Sync looks at every
    // collider again.
    mAttachDirty = true;
    MarkMassDirty(rb);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D& rb)
{
    if (rb.mWorld != this)
        return;
    // The colliders go first, because destroying the body frees its fixtures and would leave
    // dangling pointers in their lists. They stay registered, and the next Sync gives them another
    // body or a static one of their own.
    for (Collider2D* c : mColliders)
        if (c && c->mRigidbody == &rb) {
            mTracker->DropCollider(*c);
            Detach(*c);
        }
    if (rb.mBody)
        mWorld->DestroyBody(rb.mBody);
    rb.mBody = nullptr;
    mBodies.Take(rb.mId);
    rb.mWorld = nullptr;
    mAttachDirty = true;
}

void PhysicsWorld2D::AddCollider(Collider2D& c)
{
    if (c.mWorld)
        return;
    c.mWorld = this;
    c.mId = mColliders.Add(&c);
    c.mLayer = c.gameObject().layer;
    // Nothing is built yet. Waiting for Sync means that a Rigidbody2D added after the collider is
    // still found, and several changes cost a single build.
    mPendingAttach.push_back(c.mId);
}

void PhysicsWorld2D::RemoveCollider(Collider2D& c)
{
    if (c.mWorld != this)
        return;
    mTracker->DropCollider(c);
    Detach(c);
    mColliders.Take(c.mId);
    c.mWorld = nullptr;
}

void PhysicsWorld2D::MarkShapeDirty(Collider2D& c)
{
    // Repeated calls just add the id again; Sync removes the duplicates and rebuilds once.
    mShapeDirty.push_back(c.mId);
}

void PhysicsWorld2D::ColliderMoved(Collider2D& c, bool reparented)
{
    // The flag keeps a collider from being queued more than once however often it moves between
    // two steps.
    if (!c.mPoseDirty) {
        c.mPoseDirty = true;
        mMoved.push_back(c.mId);
    }
    // Its chain of transforms is another now, and so may be its body.
    if (reparented) {
        // Dropping the old watch matters even when the body turns out to be the same: Sync sees
        // that nothing is being watched and starts on the new chain.
        c.mChain.Unwatch(c);
        mPendingAttach.push_back(c.mId);
    }
}

void PhysicsWorld2D::MarkMassDirty(Rigidbody2D& rb)
{
    mMassDirty.push_back(rb.mId);
}

// Registers the joint without building it; SyncJoints does that once both ends have a body in this
// world.
void PhysicsWorld2D::AddJoint(Joint2D& joint)
{
    if (joint.mWorld)
        return;
    joint.mWorld = this;
    joint.mId = mJoints.Add(&joint);
}

void PhysicsWorld2D::RemoveJoint(Joint2D& joint)
{
    if (joint.mWorld != this)
        return;
    if (joint.mJoint)
        mWorld->DestroyJoint(joint.mJoint);
    joint.mJoint = nullptr;
    mJoints.Take(joint.mId);
    joint.mWorld = nullptr;
}

// ---- attachment --------------------------------------------------------------------------

Rigidbody2D* PhysicsWorld2D::FindBodyFor(const Collider2D& c) const
{
    // Starts at the collider's own object and climbs, so the nearest body wins. One that isn't
    // registered here is passed over and the search goes on with its parents.
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>(); rb && rb->mWorld == this && rb->mBody)
            return rb;
    return nullptr;
}

uint64_t PhysicsWorld2D::RelativeStamp(const Collider2D& c) const
{
    // Stamps add up along the parent chain, so the difference counts only the transforms
    // between the collider and its body.
    const uint64_t own = c.transform().ChangeStamp();
    // With stamps 12 and 9 the result is 3. Moving the body raises both by the same amount, so it
    // stays 3; moving the collider's own transform raises only the first and gives 4.
    return c.mRigidbody ? own - c.mRigidbody->transform().ChangeStamp() : own;
}

void PhysicsWorld2D::WatchChain(Collider2D& c)
{
    // The transforms between the collider and its body change its place on the body; the
    // body's own moves are the body's. A static collider follows its whole parent chain.
    c.mChain.Watch(c, c.transform(), c.mRigidbody ? &c.mRigidbody->transform() : nullptr);
}

void PhysicsWorld2D::Attach(Collider2D& c, Rigidbody2D* rb)
{
    // Set before the calls below, as both WatchChain and BuildFixtures read it to tell a body's
    // collider from a static one.
    c.mRigidbody = rb;
    WatchChain(c);
    if (rb) {
        c.mBody = rb->mBody;
        c.mOwnsBody = false;
        MarkMassDirty(*rb);
    } else {
        // A default b2BodyDef is static, so a collider without a rigidbody becomes fixed scenery
        // on a body of its own.
        b2BodyDef def;
        const Vector3 p = c.transform().position();
        def.position = {p.x, p.y};
        def.angle = ZAngle(c.transform());
        c.mBody = mWorld->CreateBody(&def);
        c.mOwnsBody = true;
    }
    BuildFixtures(c);
}

void PhysicsWorld2D::Detach(Collider2D& c)
{
    c.mChain.Unwatch(c);
    // The id may still be in mMoved. FollowTransforms also checks this flag, so the leftover entry
    // has no effect.
    c.mPoseDirty = false;
    DestroyFixtures(c);
    // The collider destroys only a body that it made itself. A rigidbody's body stays and merely
    // has its mass worked out again without these fixtures.
    if (c.mOwnsBody && c.mBody)
        mWorld->DestroyBody(c.mBody);
    else if (c.mRigidbody)
        MarkMassDirty(*c.mRigidbody);
    c.mBody = nullptr;
    c.mOwnsBody = false;
    c.mRigidbody = nullptr;
}

void PhysicsWorld2D::DestroyFixtures(Collider2D& c)
{
    // Zero densities first: each removal resets the body's mass over the remaining fixtures.
    for (b2Fixture* f : c.mFixtures)
        f->SetDensity(0.0f);
    for (b2Fixture* f : c.mFixtures)
        c.mBody->DestroyFixture(f);
    c.mFixtures.clear();
}

void PhysicsWorld2D::BuildFixtures(Collider2D& c)
{
    b2FixtureDef def;
    def.friction = std::max(0.0f, c.mMaterial.friction);
    def.restitution = std::max(0.0f, c.mMaterial.bounciness);
    def.isSensor = c.mIsTrigger;
    // Triggers have no density, so they add nothing to the body's mass.
    def.density = c.mIsTrigger ? 0.0f : c.mDensity;
    def.userData.pointer = c.mId;
    // Tells Simulate that a step is needed even when there are no rigidbodies or joints.
    mShapesMoved = true;
    const Transform& bodyTransform = c.mRigidbody ? c.mRigidbody->transform() : c.transform();
    FixtureBuilder builder(c, bodyTransform, *c.mBody, def, c.mFixtures);
    c.BuildShapes(builder);
    // Once per collider: a stroke being drawn rebuilds every sample.
    if (builder.dropped > 0 && !c.mWarnedDropped) {
        c.mWarnedDropped = true;
        Debug::LogWarningf("{} on '{}': {} shape piece(s) too small or degenerate for physics were left out",
                           c.TypeName(), c.name(), builder.dropped);
    }
    // Remembers the placement and scale these fixtures were built for, so that FollowTransforms
    // rebuilds only when one of them really differs.
    c.mPoseStamp = RelativeStamp(c);
    c.mBuiltScale = c.transform().lossyScale();
    if (c.mRigidbody)
        MarkMassDirty(*c.mRigidbody);
}

// Brings Box2D up to date with everything queued. The order matters: colliders find their bodies
// first, changed shapes are rebuilt next, masses follow because they depend on the finished
// fixtures, and joints come last because they need the bodies.
void PhysicsWorld2D::Sync()
{
    // A call that arrives while a sync is running returns at once instead of starting over on
    // half-updated lists.
    if (mSyncing)
        return;
    mSyncing = true;
    // New colliders are placed one by one; a body joining or leaving re-places them all.
    std::vector<uint32_t> pending = std::move(mPendingAttach);
    // Ids queued from here on wait for the next sync; the clear makes sure the moved-from list is
    // empty.
    mPendingAttach.clear();
    if (mAttachDirty) {
        mAttachDirty = false;
        // The full list of colliders already contains the waiting ones.
        pending.clear();
        for (Collider2D* c : mColliders)
            if (c)
                pending.push_back(c->mId);
    }
    std::vector<uint32_t> placed;
    for (uint32_t id : pending) {
        Collider2D* c = ColliderById(id);
        if (!c)
            continue;
        Rigidbody2D* want = FindBodyFor(*c);
        // The collider stays where it is, keeping its fixtures and contacts. At most its watch has
        // to be renewed, after a change of parent that led to the same body.
        if (c->mBody && want == c->mRigidbody) {
            if (!c->mChain.watching())
                WatchChain(*c);
            continue;
        }
        // A change of body means new fixtures, so the contacts recorded for the old ones are given
        // up first.
        if (c->mBody) {
            mTracker->DropCollider(*c);
            Detach(*c);
        }
        Attach(*c, want);
        placed.push_back(id);
    }
    // Colliders placed just now were built with their current shape; the others that stayed on
    // their body still owe the rebuild asked for.
    std::sort(placed.begin(), placed.end());
    SortUnique(mShapeDirty);
    for (uint32_t id : mShapeDirty)
        if (Collider2D* c = ColliderById(id); c && c->mBody && !std::binary_search(placed.begin(), placed.end(), id)) {
            DestroyFixtures(*c);
            BuildFixtures(*c);
        }
    mShapeDirty.clear();
    SortUnique(mMassDirty);
    for (uint32_t id : mMassDirty)
        if (Rigidbody2D* rb = mBodies.Get(id))
            rb->ApplyMassData();
    mMassDirty.clear();
    SyncJoints();
    mSyncing = false;
}

// Destroys joints that are out of date and builds those whose ends are both ready. A joint that
// can't be built yet is tried again at the next sync.
void PhysicsWorld2D::SyncJoints()
{
    for (Joint2D* j : mJoints) {
        if (!j)
            continue;
        Rigidbody2D* self = j->attachedRigidbody();
        // Stale means that the joint's own object has lost its body, or that its present body is
        // neither end of the Box2D joint.
        const bool stale =
            j->mJoint && (!self || (self->mBody != j->mJoint->GetBodyB() && self->mBody != j->mJoint->GetBodyA()));
        if (j->mJoint && (j->mDirty || stale)) {
            mWorld->DestroyJoint(j->mJoint);
            j->mJoint = nullptr;
        }
        // Cleared even when nothing can be built now: with mJoint null, the next successful
        // attempt uses the current settings anyway.
        j->mDirty = false;
        if (j->mJoint || !self || !self->mBody || self->mWorld != this)
            continue;
        b2Body* other = mGround;
        if (Rigidbody2D* connected = j->connectedBody(); connected && !j->UsesGroundOnly()) {
            // A connected body that is not in the world yet makes the joint wait. Falling through
            // would pin it to the ground instead.
            if (!connected->mBody || connected->mWorld != this)
                continue;
            other = connected->mBody;
        }
        // Box2D joints need two different bodies.
        if (other == self->mBody) {
            Debug::LogWarningf("{} on '{}' is connected to its own body; not simulated", j->TypeName(), j->name());
            continue;
        }
        j->mJoint = j->CreateJoint(*mWorld, *self->mBody, *other);
        if (j->mJoint)
            j->mJoint->GetUserData().pointer = j->mId;
    }
}

// ---- stepping ----------------------------------------------------------------------------

void PhysicsWorld2D::FollowTransforms(float dt)
{
    // Layers are plain fields and compared here; poses come from the moved list. Both are
    // handled in collider order, as Box2D's broadphase sees the changes in the order made.
    std::vector<uint32_t> moved = std::move(mMoved);
    mMoved.clear();
    SortUnique(moved);
    auto next = moved.begin();
    for (Collider2D* c : mColliders) {
        if (!c)
            continue;
        // Walks two ascending id lists side by side, so each moved id is looked at once. It
        // depends on mColliders being visited in id order.
        while (next != moved.end() && *next < c->mId)
            ++next;
        const bool wasMoved = next != moved.end() && *next == c->mId && c->mPoseDirty;
        if (wasMoved)
            c->mPoseDirty = false;
        if (!c->mBody)
            continue;
        if (c->gameObject().layer != c->mLayer) {
            c->mLayer = c->gameObject().layer;
            Refilter(*c);
        }
        // A moved static collider, a child collider moved on its body, or a collider whose body
        // was scaled (which moves no child relative to it, and is not in the collider's watched
        // chain when the collider sits on the body's own object): rebuild in place.
        const bool bodyMoved = c->mRigidbody && c->mRigidbody->transform().ChangeStamp() != c->mRigidbody->mPoseStamp;
        if ((wasMoved && RelativeStamp(*c) != c->mPoseStamp) ||
            ((wasMoved || bodyMoved) && c->transform().lossyScale() != c->mBuiltScale)) {
            // The builder places shapes relative to the transform's present pose, so a collider's
            // own static body has to be moved there as well.
            if (c->mOwnsBody) {
                const Vector3 p = c->transform().position();
                c->mBody->SetTransform({p.x, p.y}, ZAngle(c->transform()));
            }
            DestroyFixtures(*c);
            BuildFixtures(*c);
        }
    }
    for (Rigidbody2D* rb : mBodies) {
        if (!rb || !rb->mBody)
            continue;
        b2Body& body = *rb->mBody;
        const Transform& t = rb->transform();
        if (t.ChangeStamp() != rb->mPoseStamp) {
            const Vector3 p = t.position();
            // A kinematic body gets a target and travels there during the step, so it can push
            // what is in its way; other bodies jump straight to the new pose.
            if (rb->mBodyType == RigidbodyType2D::Kinematic) {
                rb->mMoveTarget = Vector2{p.x, p.y};
                rb->mRotateTarget = t.eulerAngles().z;
            } else {
                body.SetTransform({p.x, p.y}, ZAngle(t));
                if (rb->mBodyType == RigidbodyType2D::Dynamic)
                    body.SetAwake(true);
            }
            rb->mFrozenPosition = {p.x, p.y};
            rb->mPoseStamp = t.ChangeStamp();
        }
        if (rb->mBodyType != RigidbodyType2D::Static && (rb->mMoveTarget || rb->mRotateTarget)) {
            // The velocity set below serves only to reach the target. The real one is kept here
            // and WriteBack restores it after the step.
            rb->mRestoreVelocity = true;
            rb->mSavedVelocity = FromB2(body.GetLinearVelocity());
            rb->mSavedAngular = body.GetAngularVelocity();
            b2Vec2 v = body.GetLinearVelocity();
            float w = body.GetAngularVelocity();
            // The velocity that covers the distance in one step: going from x = 1 to x = 1.5 with
            // dt = 0.1 needs 5 units per second.
            if (rb->mMoveTarget)
                v = (1.0f / dt) * (ToB2(*rb->mMoveTarget) - body.GetPosition());
            if (rb->mRotateTarget) {
                const float delta = Mathf::DeltaAngle(body.GetAngle() * Mathf::Rad2Deg, *rb->mRotateTarget);
                w = delta * Mathf::Deg2Rad / dt;
            }
            body.SetLinearVelocity(v);
            body.SetAngularVelocity(w);
            body.SetAwake(true);
            rb->mMoveTarget.reset();
            rb->mRotateTarget.reset();
        }
        // Comes after the targets, so a frozen axis also cancels a requested move along it.
        // WriteBack removes whatever movement contacts still cause.
        if ((rb->mConstraints & RigidbodyConstraints2D::FreezePosition) != 0) {
            b2Vec2 v = body.GetLinearVelocity();
            if (rb->mConstraints & RigidbodyConstraints2D::FreezePositionX)
                v.x = 0.0f;
            if (rb->mConstraints & RigidbodyConstraints2D::FreezePositionY)
                v.y = 0.0f;
            body.SetLinearVelocity(v);
        }
    }
    // Comes last, so joints see the poses and velocities the step will start from.
    for (Joint2D* j : mJoints)
        if (j && j->mJoint)
            j->BeforeStep(*j->mJoint);
}

void PhysicsWorld2D::WriteBack()
{
    for (Rigidbody2D* rb : mBodies) {
        if (!rb || !rb->mBody || rb->mBodyType == RigidbodyType2D::Static)
            continue;
        b2Body& body = *rb->mBody;
        // Restored before the constraints are applied, so that a frozen axis ends at zero velocity
        // and not at the saved one.
        if (rb->mRestoreVelocity) {
            rb->mRestoreVelocity = false;
            body.SetLinearVelocity(ToB2(rb->mSavedVelocity));
            body.SetAngularVelocity(rb->mSavedAngular);
        }
        if ((rb->mConstraints & RigidbodyConstraints2D::FreezePosition) != 0) {
            b2Vec2 p = body.GetPosition();
            b2Vec2 v = body.GetLinearVelocity();
            if (rb->mConstraints & RigidbodyConstraints2D::FreezePositionX) {
                p.x = rb->mFrozenPosition.x;
                v.x = 0.0f;
            }
            if (rb->mConstraints & RigidbodyConstraints2D::FreezePositionY) {
                p.y = rb->mFrozenPosition.y;
                v.y = 0.0f;
            }
            // SetTransform also updates the broadphase, so it is called only when the position was
            // really corrected.
            if (p != body.GetPosition())
                body.SetTransform(p, body.GetAngle());
            body.SetLinearVelocity(v);
        }
        if (!body.IsAwake() && rb->transform().ChangeStamp() == rb->mPoseStamp)
            continue;
        Transform& t = rb->transform();
        const b2Vec2 p = body.GetPosition();
        // Box2D knows nothing of z, so the transform's own value is kept.
        t.SetPosition({p.x, p.y, t.position().z});
        t.SetRotation(Quaternion::Euler(0.0f, 0.0f, body.GetAngle() * Mathf::Rad2Deg));
        // Marks the pose as already known. Otherwise the next FollowTransforms would take this
        // write for a move made by other code and set the body again.
        rb->mPoseStamp = t.ChangeStamp();
    }
}

void PhysicsWorld2D::Simulate(float dt)
{
    // The negated test also turns away NaN, and FollowTransforms can divide by dt without checking
    // it.
    if (!(dt > 0.0f))
        return;
    mBodies.Compact();
    mColliders.Compact();
    mJoints.Compact();
    Sync();
    FollowTransforms(dt);
    // With no bodies or joints, unchanged shapes and an idle tracker, a step could change nothing.
    if (mBodies.empty() && mJoints.empty() && !mShapesMoved && mTracker->idle())
        return;
    mWorld->Step(dt, kVelocityIterations, kPositionIterations);
    mShapesMoved = false;
    WriteBack();
    mTracker->Collect(*mWorld);
    // Runs after the step and WriteBack, so the transforms already hold the new poses when
    // contacts are handed out.
    mTracker->Dispatch();
}

// ---- queries -----------------------------------------------------------------------------

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(Vector2 point, int layerMask)
{
    // Builds waiting colliders first, so one added just before the query can be found.
    Sync();
    struct Probe final : b2QueryCallback
    {
        PhysicsWorld2D* world;
        b2Vec2 p;
        int mask;
        std::vector<Collider2D*> hits;
        bool ReportFixture(b2Fixture* f) override
        {
            Collider2D* c = world->ColliderById(static_cast<uint32_t>(f->GetUserData().pointer));
            // The box query returns only candidates by their bounds; TestPoint decides whether the
            // point really lies inside.
            if (c && ((1u << c->mLayer) & static_cast<uint32_t>(mask)) != 0 &&
                (!c->mIsTrigger || world->queriesHitTriggers) && f->TestPoint(p))
                hits.push_back(c);
            return true;
        }
    } probe;
    probe.world = this;
    probe.p = ToB2(point);
    probe.mask = layerMask;
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return {};
    b2AABB box;
    // A box of 0.001 to each side of the point is enough to find the candidates.
    box.lowerBound = probe.p - b2Vec2{1e-3f, 1e-3f};
    box.upperBound = probe.p + b2Vec2{1e-3f, 1e-3f};
    mWorld->QueryAABB(&probe, box);
    // Id order makes the result independent of how Box2D walks its tree. It also puts equal
    // entries side by side, so that a collider hit through several of its pieces is reported once.
    std::sort(probe.hits.begin(), probe.hits.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->mId < b->mId; });
    probe.hits.erase(std::unique(probe.hits.begin(), probe.hits.end()), probe.hits.end());
    return probe.hits;
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask)
{
    std::vector<RaycastHit2D> hits;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y) || std::isnan(distance))
        return hits;
    Sync();
    const Vector2 dir = direction.normalized();
    // Without a direction or a length there is no ray, so only colliders around the origin are
    // reported.
    const bool probeOnly = dir.sqrMagnitude() == 0.0f || distance <= 0.0f;
    auto fill = [](RaycastHit2D& h) {
        h.rigidbody = h.collider->mRigidbody;
        h.transform = h.rigidbody ? &h.rigidbody->transform() : &h.collider->transform();
    };
    // Box2D's ray cast doesn't report polygons or circles the ray starts in, so a point query adds
    // them, in front of all other hits with distance left at its default.
    if (probeOnly || queriesStartInColliders) {
        for (Collider2D* c : OverlapPointAll(origin, layerMask)) {
            RaycastHit2D h;
            h.collider = c;
            h.point = origin;
            h.normal = -dir;
            fill(h);
            hits.push_back(h);
        }
    }
    if (probeOnly)
        return hits;
    const float length = std::min(distance, kMaxRayLength);
    struct Ray final : b2RayCastCallback
    {
        PhysicsWorld2D* world;
        int mask;
        std::vector<RaycastHit2D> hits;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override
        {
            Collider2D* c = world->ColliderById(static_cast<uint32_t>(f->GetUserData().pointer));
            // Returning -1 makes Box2D pass over this fixture and go on.
            if (!c || ((1u << c->mLayer) & static_cast<uint32_t>(mask)) == 0 ||
                (c->mIsTrigger && !world->queriesHitTriggers))
                return -1.0f;
            RaycastHit2D h;
            h.collider = c;
            h.point = FromB2(point);
            h.normal = FromB2(normal);
            h.fraction = fraction;
            hits.push_back(h);
            // Returning 1 keeps the ray at full length, so fixtures behind this one are reported
            // too; returning the fraction would cut the ray off here.
            return 1.0f;
        }
    } ray;
    ray.world = this;
    ray.mask = layerMask;
    mWorld->RayCast(&ray, ToB2(origin), ToB2(origin + dir * length));
    // Box2D reports hits in no particular order. After sorting, the first entry of each collider
    // is its nearest one, and the loop below drops the rest.
    std::stable_sort(ray.hits.begin(), ray.hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    for (RaycastHit2D& h : ray.hits) {
        // Also skips colliders already listed because they contain the origin.
        if (std::any_of(hits.begin(), hits.end(), [&](const RaycastHit2D& k) { return k.collider == h.collider; }))
            continue;
        // For a requested distance of 200000 the ray is cut to 100000, so a hit halfway lies at
        // 50000 and its fraction becomes 0.25. An infinite distance reports a fraction of 0.
        h.distance = h.fraction * length;
        // Box2D's fraction is of the engine ray; report it against the requested distance.
        h.fraction = std::isfinite(distance) ? h.distance / distance : 0.0f;
        fill(h);
        hits.push_back(h);
    }
    return hits;
}

// ---- state -------------------------------------------------------------------------------

uint64_t PhysicsWorld2D::StateHash() const
{
    uint64_t hash = 1469598103934665603ull;
    // Each byte is mixed into the running value before the multiplication, so the result depends
    // on the order of the data as well as on its content.
    auto mix = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    };
    for (const Rigidbody2D* rb : mBodies) {
        if (!rb || !rb->mBody)
            continue;
        const b2Body& b = *rb->mBody;
        // Hashed as raw bits, so the smallest rounding difference changes the result, and so does
        // 0 against -0. Static bodies owned by colliders are not included.
        const float values[6] = {b.GetPosition().x,       b.GetPosition().y,       b.GetAngle(),
                                 b.GetLinearVelocity().x, b.GetLinearVelocity().y, b.GetAngularVelocity()};
        mix(&rb->mId, sizeof(rb->mId));
        mix(values, sizeof(values));
    }
    return hash;
}

} // namespace engine
