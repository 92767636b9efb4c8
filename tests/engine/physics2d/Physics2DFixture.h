/*
 * Supplies the common ground of the 2D physics tests: an app that runs without a window, helpers
 * that build simple objects, and a listener component that turns callbacks into text. A test makes
 * its objects, calls Listen on those it cares about, advances time with Steps and queries the
 * result with Count. Listeners hold a pointer to the fixture's one log, so lines from different
 * objects stand there in the order they were sent.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Writes "<own object>:<message>:<other>" for every 2D physics message it gets. For
// collisions <other> is collision.gameObject's name, for triggers the other collider's.
class ContactLog2D : public engine::MonoBehaviour
{
public:
    // Set by the fixture's Listen. While it is null no text is written, but Enter arguments are
    // still collected.
    std::vector<std::string>* log = nullptr;
    // Copies of the Enter arguments, so that a test can look at them after the callback has
    // returned.
    std::vector<engine::Collision2D> enters;
    // Off by default, because a lasting contact would otherwise keep adding lines.
    bool withStay = false;

protected:
    void OnCollisionEnter2D(const engine::Collision2D& c) override
    {
        enters.push_back(c);
        Note("CollisionEnter", c.gameObject->name);
    }
    void OnCollisionStay2D(const engine::Collision2D& c) override
    {
        if (withStay)
            Note("CollisionStay", c.gameObject->name);
    }
    void OnCollisionExit2D(const engine::Collision2D& c) override { Note("CollisionExit", c.gameObject->name); }
    void OnTriggerEnter2D(engine::Collider2D& other) override { Note("TriggerEnter", other.name()); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("TriggerExit", other.name()); }

public:
    void Note(const std::string& what, const std::string& other)
    {
        if (log)
            log->push_back(name() + ":" + what + ":" + other);
    }
};

struct Physics2DTest : ::testing::Test
{
    std::vector<std::string> log;            // outlives the runtime: teardown sends Exit messages
    testing_support::HeadlessApp app{0.02f}; // one fixed step per frame

    engine::GameObject& Make(const std::string& name, engine::Vector2 at)
    {
        auto& go = engine::GameObject::Create(name);
        go.transform().SetPosition({at.x, at.y, 0.0f});
        return go;
    }
    engine::GameObject& Ground(const std::string& name = "Ground", float y = 0.0f)
    {
        auto& go = Make(name, {0.0f, y});
        // One unit high and centred on y, so its top is at y + 0.5. It has no Rigidbody2D and so
        // does not fall.
        go.AddComponent<engine::BoxCollider2D>().SetSize({20.0f, 1.0f});
        return go;
    }
    engine::GameObject& Ball(const std::string& name, engine::Vector2 at, float radius = 0.25f)
    {
        auto& go = Make(name, at);
        go.AddComponent<engine::Rigidbody2D>();
        go.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
        return go;
    }
    ContactLog2D& Listen(engine::GameObject& go)
    {
        auto& l = go.AddComponent<ContactLog2D>();
        l.log = &log;
        return l;
    }
    // Each frame is one 0.02 s step, so Steps(50) is one second of simulation.
    void Steps(int n) { app.RunFrames(n); }
    // Compares whole lines, so the text must match exactly, including the order of receiver and
    // other object.
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};
