#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

// Base of the 2D joints. A joint needs a Rigidbody2D on its own object; it is (re)built
// before the next step whenever both ends are in the world, and released when either leaves.
class Joint2D : public Behaviour
{
public:
    ~Joint2D() override;

    // The other end; null means a fixed point in the world.
    Rigidbody2D* connectedBody() const;
    void SetConnectedBody(Rigidbody2D* body);
    bool enableCollision() const { return mEnableCollision; }
    void SetEnableCollision(bool value);
    Rigidbody2D* attachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Rebuild the engine joint before the next step (settings that Box2D fixes at creation).
    void MarkJointDirty();
    // Builds the engine joint between `self` and `other` (the connected body or the world's
    // fixed ground body).
    virtual b2Joint* CreateJoint(b2World& world, b2Body& self, b2Body& other) = 0;
    // Runs before every step while the engine joint exists.
    virtual void BeforeStep(b2Joint& joint) {}
    // Whether the joint is anchored to the world even when a connected body is set.
    virtual bool UsesGroundOnly() const { return false; }
    // The live engine joint, or null while an end is missing.
    b2Joint* engineJoint() const { return mJoint; }

private:
    friend class PhysicsWorld2D;

    Ref<Rigidbody2D> mConnectedBody;
    bool mEnableCollision = false;
    PhysicsWorld2D* mWorld = nullptr;
    uint32_t mId = 0;
    b2Joint* mJoint = nullptr;
    bool mDirty = false;
};

} // namespace engine
