/*
 * Describes the 2D physics enums and components to the type registry, giving each a name and a
 * list of named values. Most values pair a getter with a setter, so that writing one from content
 * runs the same code as a call from the program. Where the accessors don't fit a plain value,
 * small lambdas convert: materials are split into two numbers, the hinge's limits and motor are
 * packed into a Vector2, and a connected body travels as a Ref.
 */
#include "engine/physics2d/Physics2DTypes.h"

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/HingeJoint2D.h"
#include "engine/physics2d/LayerCollisionSettings2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TargetJoint2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterPhysics2DTypes()
{
    // The strings are the names content uses for these values, so renaming one breaks the files
    // that mention it, while the enumerators can be renamed freely.
    TypeRegistry::RegisterEnum<RigidbodyType2D>("RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic},
                                                                    {"Kinematic", RigidbodyType2D::Kinematic},
                                                                    {"Static", RigidbodyType2D::Static}});
    TypeRegistry::RegisterEnum<CapsuleDirection2D>(
        "CapsuleDirection2D",
        {{"Vertical", CapsuleDirection2D::Vertical}, {"Horizontal", CapsuleDirection2D::Horizontal}});

    // Everything here goes through the setters rather than straight to the members, so a body that
    // is already in the world is not changed behind their back.
    TypeRegistry::Register<Rigidbody2D>("Rigidbody2D")
        .Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
        .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass)
        .Property("useAutoMass", &Rigidbody2D::useAutoMass, &Rigidbody2D::SetUseAutoMass)
        .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale)
        .Property("drag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag)
        .Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag)
        .Property("constraints", &Rigidbody2D::constraints, &Rigidbody2D::SetConstraints)
        .Property("isBullet", &Rigidbody2D::isBullet, &Rigidbody2D::SetIsBullet);

    // The values common to all colliders are registered once here; the concrete colliders below
    // refer to this entry through Base.
    TypeRegistry::Register<Collider2D>("Collider2D")
        .Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
        .Property("offset", &Collider2D::offset, &Collider2D::SetOffset)
        .Property("density", &Collider2D::density, &Collider2D::SetDensity)
        .Property(
            "friction", [](const Collider2D& c) { return c.sharedMaterial().friction; },
            [](Collider2D& c, float v) {
                // The collider takes its material as a whole, so one number is changed in a copy
                // that is then set again. Without reading the present material first, setting
                // friction would reset bounciness to its default.
                PhysicsMaterial2D m = c.sharedMaterial();
                m.friction = v;
                c.SetSharedMaterial(m);
            })
        .Property(
            "bounciness", [](const Collider2D& c) { return c.sharedMaterial().bounciness; },
            [](Collider2D& c, float v) {
                // As for friction: the copy carries the present friction over, so the two
                // properties can be set in either order.
                PhysicsMaterial2D m = c.sharedMaterial();
                m.bounciness = v;
                c.SetSharedMaterial(m);
            });
    TypeRegistry::Register<BoxCollider2D>("BoxCollider2D")
        .Base<Collider2D>()
        .Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
    TypeRegistry::Register<CircleCollider2D>("CircleCollider2D")
        .Base<Collider2D>()
        .Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
    TypeRegistry::Register<CapsuleCollider2D>("CapsuleCollider2D")
        .Base<Collider2D>()
        .Property("size", &CapsuleCollider2D::size, &CapsuleCollider2D::SetSize)
        .Property("direction", &CapsuleCollider2D::direction, &CapsuleCollider2D::SetDirection);
    TypeRegistry::Register<PolygonCollider2D>("PolygonCollider2D")
        .Base<Collider2D>()
        .Property("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPointsVector)
        .Property("paths", &PolygonCollider2D::paths, &PolygonCollider2D::SetPaths);
    // The getter returns a vector while SetPoints takes a span, so SetPointsVector serves as the
    // setter with the matching type.
    TypeRegistry::Register<EdgeCollider2D>("EdgeCollider2D")
        .Base<Collider2D>()
        .Property("points", &EdgeCollider2D::points, &EdgeCollider2D::SetPointsVector);

    // A plain member without a setter. Awake is the one place that reads it, so a later change to
    // the list switches no further layers.
    TypeRegistry::Register<LayerCollisionSettings2D>("LayerCollisionSettings2D")
        .Field("ignore", &LayerCollisionSettings2D::ignore);

    // The joint hands out a raw pointer, so the lambdas wrap it in a Ref for the registry and
    // unwrap it again. An empty Ref arrives as null, which joins the body to a fixed point in the
    // world.
    TypeRegistry::Register<Joint2D>("Joint2D")
        .Property(
            "connectedBody", [](const Joint2D& j) { return Ref<Rigidbody2D>(j.connectedBody()); },
            [](Joint2D& j, Ref<Rigidbody2D> body) { j.SetConnectedBody(body.Get()); })
        .Property("enableCollision", &Joint2D::enableCollision, &Joint2D::SetEnableCollision);
    TypeRegistry::Register<TargetJoint2D>("TargetJoint2D")
        .Base<Joint2D>()
        .Property("anchor", &TargetJoint2D::anchor, &TargetJoint2D::SetAnchor)
        .Property("target", &TargetJoint2D::target, &TargetJoint2D::SetTarget)
        .Property("maxForce", &TargetJoint2D::maxForce, &TargetJoint2D::SetMaxForce)
        .Property("dampingRatio", &TargetJoint2D::dampingRatio, &TargetJoint2D::SetDampingRatio)
        .Property("frequency", &TargetJoint2D::frequency, &TargetJoint2D::SetFrequency)
        .Property("autoConfigureTarget", &TargetJoint2D::autoConfigureTarget, &TargetJoint2D::SetAutoConfigureTarget);
    // SetConnectedAnchor turns auto-configuring off. Setting connectedAnchor and then
    // autoConfigureConnectedAnchor to true therefore lets CreateJoint work the anchor out again
    // and replace the given one.
    TypeRegistry::Register<HingeJoint2D>("HingeJoint2D")
        .Base<Joint2D>()
        .Property("anchor", &HingeJoint2D::anchor, &HingeJoint2D::SetAnchor)
        .Property("connectedAnchor", &HingeJoint2D::connectedAnchor, &HingeJoint2D::SetConnectedAnchor)
        .Property("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor,
                  &HingeJoint2D::SetAutoConfigureConnectedAnchor)
        .Property("useLimits", &HingeJoint2D::useLimits, &HingeJoint2D::SetUseLimits)
        .Property("useMotor", &HingeJoint2D::useMotor, &HingeJoint2D::SetUseMotor)
        // [min, max] in degrees, and [motorSpeed (degrees per second), maxMotorTorque].
        .Property(
            "limits",
            [](const HingeJoint2D& h) {
                return Vector2{h.limits().min, h.limits().max};
            },
            [](HingeJoint2D& h, Vector2 v) {
                // x is min and y is max, so (-45, 90) allows 45 degrees one way and 90 the other.
                // A reversed pair works too, as BeforeStep sorts the two.
                h.SetLimits({v.x, v.y});
            })
        .Property(
            "motor",
            [](const HingeJoint2D& h) {
                return Vector2{h.motor().motorSpeed, h.motor().maxMotorTorque};
            },
            [](HingeJoint2D& h, Vector2 v) {
                // x is the speed and y the torque; BeforeStep raises a negative torque to 0.
                h.SetMotor({v.x, v.y});
            });
}

} // namespace engine
