/*
 * Describes the 3D physics components to the type registry by binding property names to getter and
 * setter pairs. Collider is registered before the box, sphere and capsule types that name it as
 * their base, so those add only their own dimensions. The material values are not direct members
 * of a collider, so they pass through a helper that reads and writes the collider's shared
 * material.
 */
#include "engine/physics3d/Physics3DTypes.h"

#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/HingeJoint.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// The member pointer is a template argument, not a parameter, so neither lambda needs a capture.
template <float PhysicMaterial::*Member> void MaterialProperty(TypeBuilder<Collider>& builder, const char* name)
{
    builder.Property(
        name, [](const Collider& c) { return c.sharedMaterial().*Member; },
        [](Collider& c, float v) {
            // Changes a copy and hands it back whole, so setting bounciness leaves both frictions
            // and the combine modes as they were.
            PhysicMaterial m = c.sharedMaterial();
            m.*Member = v;
            c.SetSharedMaterial(m);
        });
}

} // namespace

void RegisterPhysics3DTypes()
{
    TypeRegistry::Register<Rigidbody>("Rigidbody")
        .Property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints)
        .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
        .Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity);

    // The builder is kept in a variable because MaterialProperty adds three more properties to it
    // below.
    auto collider = TypeRegistry::Register<Collider>("Collider")
                        .Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
                        .Property("center", &Collider::center, &Collider::SetCenter);
    MaterialProperty<&PhysicMaterial::dynamicFriction>(collider, "dynamicFriction");
    MaterialProperty<&PhysicMaterial::staticFriction>(collider, "staticFriction");
    MaterialProperty<&PhysicMaterial::bounciness>(collider, "bounciness");
    TypeRegistry::Register<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Property("size", &BoxCollider::size, &BoxCollider::SetSize);
    TypeRegistry::Register<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);

    // The joint deals in raw body pointers while the property holds a Ref, so the two lambdas
    // convert in each direction.
    TypeRegistry::Register<HingeJoint>("HingeJoint")
        .Property(
            "connectedBody", [](const HingeJoint& j) { return Ref<Rigidbody>(j.connectedBody()); },
            [](HingeJoint& j, Ref<Rigidbody> body) { j.SetConnectedBody(body.Get()); })
        .Property("anchor", &HingeJoint::anchor, &HingeJoint::SetAnchor)
        .Property("axis", &HingeJoint::axis, &HingeJoint::SetAxis)
        .Property("useLimits", &HingeJoint::useLimits, &HingeJoint::SetUseLimits)
        .Property("useMotor", &HingeJoint::useMotor, &HingeJoint::SetUseMotor);
}

} // namespace engine
