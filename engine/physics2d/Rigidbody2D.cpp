/*
 * Keeps a rigid body's settings in fields and copies them to a Box2D body while one exists, so
 * settings made without a body are kept. With a body present, changes to mass, centre, type or
 * constraints end in ApplyMassData, which rebuilds the mass data from the shapes and the stored
 * settings. Getters that depend on mass first call the world's Sync, so pending shape changes
 * count. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/services/Log.h"

#include <box2d/box2d.h>

namespace engine {

namespace {

b2Vec2 ToB2(Vector2 v)
{
    return {v.x, v.y};
}
Vector2 FromB2(b2Vec2 v)
{
    return {v.x, v.y};
}

bool Finite(Vector2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

b2BodyType ToB2(RigidbodyType2D type)
{
    switch (type) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

} // namespace

Rigidbody2D::~Rigidbody2D()
{
    if (mWorld)
        mWorld->RemoveBody(*this);
}

void Rigidbody2D::OnEnable()
{
    PhysicsWorld2D::Get().AddBody(*this);
}

void Rigidbody2D::OnDisable()
{
    if (mWorld) {
        // Saved before RemoveBody, while the getters can still read the Box2D body, whose speeds
        // may have changed since a setter last wrote these fields.
        mVelocity = velocity();
        mAngularVelocity = angularVelocity();
        mWorld->RemoveBody(*this);
    }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D value)
{
    // ToB2 would turn an unknown number into a dynamic body through its default case, so such
    // values stop here.
    if (static_cast<int>(value) < 0 || static_cast<int>(value) > 2) {
        Debug::LogWarningf("Rigidbody2D on '{}': body type {} is unknown, keeping the current one", name(),
                           static_cast<int>(value));
        return;
    }
    if (mBodyType == value)
        return;
    mBodyType = value;
    if (mBody) {
        mBody->SetType(ToB2(value));
        mBody->SetAwake(value != RigidbodyType2D::Static);
        // SetType makes Box2D work out the mass from the shapes again, so the stored mass and
        // centre must be put back afterwards.
        ApplyMassData();
    }
}

float Rigidbody2D::mass() const
{
    // Box2D reports mass 0 for static and kinematic bodies, so those answer with the stored value.
    if (mBody && mBodyType == RigidbodyType2D::Dynamic) {
        mWorld->Sync();
        return mBody->GetMass();
    }
    return mMass;
}

void Rigidbody2D::SetMass(float value)
{
    if (!std::isfinite(value) || value <= 0.0f) {
        Debug::LogWarningf("Rigidbody2D on '{}': mass {} is invalid, keeping {}", name(), value, mMass);
        return;
    }
    mMass = value;
    ApplyMassData();
}

void Rigidbody2D::SetUseAutoMass(bool value)
{
    mUseAutoMass = value;
    ApplyMassData();
}

Vector2 Rigidbody2D::centerOfMass() const
{
    if (mBody && mBodyType == RigidbodyType2D::Dynamic) {
        mWorld->Sync();
        return FromB2(mBody->GetLocalCenter());
    }
    return mCustomCenter.value_or(Vector2::zero());
}

void Rigidbody2D::SetCenterOfMass(Vector2 value)
{
    if (!Finite(value)) {
        Debug::LogWarningf("Rigidbody2D on '{}': centre of mass is not finite, ignored", name());
        return;
    }
    mCustomCenter = value;
    ApplyMassData();
}

void Rigidbody2D::ResetCenterOfMass()
{
    mCustomCenter.reset();
    ApplyMassData();
}

Vector2 Rigidbody2D::worldCenterOfMass() const
{
    if (mBody) {
        mWorld->Sync();
        return FromB2(mBody->GetWorldCenter());
    }
    return position();
}

float Rigidbody2D::inertia() const
{
    if (!mBody)
        return 0.0f;
    mWorld->Sync();
    // Box2D gives inertia about the body origin; this moves it to the centre of mass. With mass 2
    // and centre (3, 0), 2 * 9 = 18 is taken off.
    return mBody->GetInertia() - mBody->GetMass() * b2Dot(mBody->GetLocalCenter(), mBody->GetLocalCenter());
}

void Rigidbody2D::ApplyMassData()
{
    if (!mBody || mBodyType != RigidbodyType2D::Dynamic)
        return;
    // Starting again from the shapes keeps repeated calls from building on a mass and centre that
    // an earlier call had already changed.
    mBody->ResetMassData();
    b2MassData current;
    mBody->GetMassData(&current);
    const double m = current.mass;
    const b2Vec2 c = current.center;
    // Box2D reports inertia about the body origin; work about the centre, in double.
    double inertiaAtCenter = current.I - m * (static_cast<double>(c.x) * c.x + static_cast<double>(c.y) * c.y);
    const double targetMass = mUseAutoMass ? m : mMass;
    // Inertia scales with mass: shapes of mass 2 and inertia 4, given mass 6, get 4 * 3 = 12. The
    // test avoids dividing by zero.
    if (m > 0.0)
        inertiaAtCenter *= targetMass / m;
    b2Vec2 center = c;
    if (mCustomCenter) {
        const double dx = mCustomCenter->x - c.x, dy = mCustomCenter->y - c.y;
        // Parallel axis theorem: a centre moved by 0.5 at mass 6 adds 6 * 0.25 = 1.5, so 12
        // becomes 13.5.
        inertiaAtCenter += targetMass * (dx * dx + dy * dy);
        center = ToB2(*mCustomCenter);
    }
    b2MassData wanted;
    wanted.mass = static_cast<float>(targetMass);
    wanted.center = center;
    // SetMassData expects inertia about the origin and takes this same term off again, so it is
    // added first.
    const float offsetTerm = wanted.mass * b2Dot(center, center);
    // A far centre can swallow the inertia in float: mass 1 at (10000, 0) makes the term 1e8,
    // adding 1 rounds back to 1e8, and the second test below then sees 0.
    wanted.I = static_cast<float>(inertiaAtCenter + offsetTerm);
    // Box2D asserts on a non-positive central inertia; such a body simply does not turn.
    if (inertiaAtCenter <= 1e-9 || wanted.I - offsetTerm <= 0.0f)
        wanted.I = 0.0f;
    mBody->SetMassData(&wanted);
}

void Rigidbody2D::SetGravityScale(float value)
{
    if (!std::isfinite(value)) {
        Debug::LogWarningf("Rigidbody2D on '{}': gravity scale is not finite, ignored", name());
        return;
    }
    mGravityScale = value;
    if (mBody) {
        mBody->SetGravityScale(value);
        // Gravity does not move a sleeping body, so it is woken to feel the new scale.
        mBody->SetAwake(mBodyType != RigidbodyType2D::Static);
    }
}

void Rigidbody2D::SetDrag(float value)
{
    // NaN becomes 0 as negative values do: max returns its first argument when the comparison is
    // false.
    mDrag = std::max(0.0f, value);
    if (mBody)
        mBody->SetLinearDamping(mDrag);
}

void Rigidbody2D::SetAngularDrag(float value)
{
    mAngularDrag = std::max(0.0f, value);
    if (mBody)
        mBody->SetAngularDamping(mAngularDrag);
}

void Rigidbody2D::SetConstraints(int value)
{
    mConstraints = value & RigidbodyConstraints2D::FreezeAll;
    if (!mBody)
        return;
    // The place to freeze is taken anew on each call, even when the position bits did not change.
    mFrozenPosition = FromB2(mBody->GetPosition());
    mBody->SetFixedRotation(freezeRotation());
    // Box2D keeps integrating a fixed-rotation body's spin; frozen means it stops turning.
    if (freezeRotation())
        mBody->SetAngularVelocity(0.0f);
    // SetFixedRotation recomputes mass from the shapes when the flag changes, which drops the
    // stored mass and centre.
    ApplyMassData();
}

void Rigidbody2D::SetFreezeRotation(bool value)
{
    SetConstraints(value ? (mConstraints | RigidbodyConstraints2D::FreezeRotation)
                         : (mConstraints & ~RigidbodyConstraints2D::FreezeRotation));
}

void Rigidbody2D::SetIsBullet(bool value)
{
    mBullet = value;
    if (mBody)
        mBody->SetBullet(value);
}

Vector2 Rigidbody2D::velocity() const
{
    return mBody ? FromB2(mBody->GetLinearVelocity()) : mVelocity;
}

void Rigidbody2D::SetVelocity(Vector2 value)
{
    if (!Finite(value))
        return;
    mVelocity = value;
    if (mBody && mBodyType != RigidbodyType2D::Static)
        mBody->SetLinearVelocity(ToB2(value));
}

float Rigidbody2D::angularVelocity() const
{
    return mBody ? mBody->GetAngularVelocity() * Mathf::Rad2Deg : mAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    if (!std::isfinite(degreesPerSecond))
        return;
    // The field gets 0 too, so a spin asked for while frozen does not turn up later.
    if (freezeRotation())
        degreesPerSecond = 0.0f;
    mAngularVelocity = degreesPerSecond;
    if (mBody && mBodyType != RigidbodyType2D::Static)
        mBody->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const
{
    if (mBody)
        return FromB2(mBody->GetPosition());
    return Vector2(transform().position());
}

void Rigidbody2D::SetPosition(Vector2 value)
{
    if (!Finite(value))
        return;
    if (mBody) {
        // Places the body at once, without sweeping through what lies between.
        mBody->SetTransform(ToB2(value), mBody->GetAngle());
        mBody->SetAwake(mBodyType != RigidbodyType2D::Static);
        mFrozenPosition = value;
    }
    const Vector3 p = transform().position();
    transform().SetPosition({value.x, value.y, p.z});
    // Read after the write above, so the stamp already includes this change.
    mPoseStamp = transform().ChangeStamp();
}

float Rigidbody2D::rotation() const
{
    if (mBody)
        return mBody->GetAngle() * Mathf::Rad2Deg;
    return transform().eulerAngles().z;
}

void Rigidbody2D::SetRotation(float degrees)
{
    if (!std::isfinite(degrees))
        return;
    if (mBody) {
        mBody->SetTransform(mBody->GetPosition(), degrees * Mathf::Deg2Rad);
        mBody->SetAwake(mBodyType != RigidbodyType2D::Static);
    }
    // Sets the whole rotation, so angles about x and y become 0, whereas SetPosition keeps z.
    transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, degrees));
    mPoseStamp = transform().ChangeStamp();
}

void Rigidbody2D::MovePosition(Vector2 value)
{
    // Nothing moves yet. A later call replaces the target, and a non-finite value leaves the
    // earlier one in place.
    if (Finite(value))
        mMoveTarget = value;
}

void Rigidbody2D::MoveRotation(float degrees)
{
    if (std::isfinite(degrees))
        mRotateTarget = degrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode)
{
    if (!mBody || mBodyType != RigidbodyType2D::Dynamic || !Finite(force))
        return;
    // An impulse changes velocity at once: 6 on mass 2 adds 3. A force acts over the next step: 6
    // on mass 2 for 0.02 seconds adds 0.06, before damping.
    if (mode == ForceMode2D::Impulse)
        mBody->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        mBody->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode)
{
    if (!mBody || mBodyType != RigidbodyType2D::Dynamic || !std::isfinite(torque))
        return;
    if (mode == ForceMode2D::Impulse)
        mBody->ApplyAngularImpulse(torque, true);
    else
        mBody->ApplyTorque(torque, true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode)
{
    if (!mBody || mBodyType != RigidbodyType2D::Dynamic || !Finite(force) || !Finite(worldPoint))
        return;
    // A push that does not pass through the centre of mass also turns the body.
    if (mode == ForceMode2D::Impulse)
        mBody->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else
        mBody->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

bool Rigidbody2D::IsSleeping() const
{
    return mBody && mBodyType != RigidbodyType2D::Static && !mBody->IsAwake();
}

void Rigidbody2D::WakeUp()
{
    if (mBody && mBodyType != RigidbodyType2D::Static)
        mBody->SetAwake(true);
}

void Rigidbody2D::Sleep()
{
    // Box2D clears the velocities and pending forces of a body put to sleep, so waking it does not
    // resume its motion.
    if (mBody)
        mBody->SetAwake(false);
}

} // namespace engine
