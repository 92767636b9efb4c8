/*
 * Gives the 3D physics tests a headless app, short builders for objects and one shared text log of
 * contact messages. Listen puts a ContactLog3D on an object and points it at the fixture's log;
 * its callbacks fill that log in the order messages arrive while Steps runs frames, and Count then
 * looks entries up.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"

#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Writes "<own object>:<message>:<other>" for every 3D physics message. For collisions <other>
// is collision.gameObject's name, for triggers the other collider's object name.
class ContactLog3D : public engine::MonoBehaviour
{
public:
    std::vector<std::string>* log = nullptr;
    // Copies kept for checks after the step. They hold pointers to the objects involved, so read
    // them while those objects exist.
    std::vector<engine::Collision> enters;

protected:
    void OnCollisionEnter(const engine::Collision& c) override
    {
        enters.push_back(c);
        Note("CollisionEnter", c.gameObject->name);
    }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c.gameObject->name); }
    void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other.name()); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other.name()); }

public:
    void Note(const std::string& what, const std::string& other)
    {
        if (log)
            log->push_back(name() + ":" + what + ":" + other);
    }
};

struct Physics3DTest : ::testing::Test
{
    // Members are destroyed in reverse order, so the log must stay declared before the app.
    std::vector<std::string> log;            // outlives the runtime
    testing_support::HeadlessApp app{0.02f}; // one fixed step per frame

    engine::GameObject& Make(const std::string& name, engine::Vector3 at)
    {
        auto& go = engine::GameObject::Create(name);
        go.transform().SetPosition(at);
        return go;
    }
    // A slab 1 thick centered on y = -0.5, which puts its top at y = 0.
    engine::GameObject& Floor(const std::string& name = "Floor")
    {
        auto& go = Make(name, {0.0f, -0.5f, 0.0f});
        go.AddComponent<engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
        return go;
    }
    ContactLog3D& Listen(engine::GameObject& go)
    {
        auto& l = go.AddComponent<ContactLog3D>();
        l.log = &log;
        return l;
    }
    void Steps(int n) { app.RunFrames(n); }
    // Matches whole entries only, so "Ball:TriggerEnter:Sensor" does not count one from BallSkin.
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};
