#include "engine/physics3d/MouseEvents3D.h"

#include "support/HeadlessApp.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/ObjectApi.h"
#include "engine/input/InputSystem.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Listener : MonoBehaviour
{
    std::vector<std::string> log;
    std::vector<std::string>* outside = nullptr; // outlives the listener
    void Note(const char* what)
    {
        log.push_back(what);
        if (outside)
            outside->push_back(what);
    }
    void OnMouseDown() override { Note("down"); }
    void OnMouseUp() override { Note("up"); }
    void OnMouseUpAsButton() override { Note("button"); }
};

// A main camera looking at the world origin, and taps given in world points.
class MouseEvents3DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameObject& eye = GameObject::Create("Main Camera");
        eye.tag = "MainCamera";
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
        MouseEvents3D::Get();
    }
    void Pointer(InputEvent::Kind kind, Vector3 world)
    {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        app.runtime.input().Push({kind, {screen.x, screen.y}});
        app.RunFrames(1);
    }
    void Tap(Vector3 at, Vector3 release)
    {
        Pointer(InputEvent::Kind::PointerDown, at);
        Pointer(InputEvent::Kind::PointerUp, release);
    }

    testing_support::HeadlessApp app{0.02f};
    Camera* camera = nullptr;
};

} // namespace

// The press picks the collider; the release tells it wherever the pointer is, and counts as a
// button press only over the same collider. A press that began elsewhere tells it nothing.
TEST_F(MouseEvents3DTest, ThePressedColliderHearsTheReleaseWhereverItIs)
{
    GameObject& target = GameObject::Create("Target");
    target.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    auto& listener = target.AddComponent<Listener>();
    app.RunFrames(1);

    Tap({0, 0, 0}, {0, 0.2f, 0});
    Tap({0, 0, 0}, {3, 3, 0});
    Tap({3, 3, 0}, {0, 0, 0});
    EXPECT_EQ(listener.log, (std::vector<std::string>{"down", "up", "button", "down", "up"}));
}

// A collider on a child of a body tells its own object and the body's.
TEST_F(MouseEvents3DTest, AChildColliderTellsItsObjectAndItsBody)
{
    GameObject& body = GameObject::Create("Body");
    body.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& bodyListener = body.AddComponent<Listener>();
    GameObject& part = GameObject::Create("Part", &body.transform());
    part.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    auto& partListener = part.AddComponent<Listener>();
    app.RunFrames(1);

    Tap({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(partListener.log, (std::vector<std::string>{"down", "up", "button"}));
    EXPECT_EQ(bodyListener.log, partListener.log);
}

TEST_F(MouseEvents3DTest, AColliderDestroyedWhilePressedHearsNothingMore)
{
    GameObject& target = GameObject::Create("Target");
    target.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    std::vector<std::string> heard;
    target.AddComponent<Listener>().outside = &heard;
    app.RunFrames(1);
    Pointer(InputEvent::Kind::PointerDown, {0, 0, 0});
    Destroy(&target);
    app.RunFrames(1);
    Pointer(InputEvent::Kind::PointerUp, {0, 0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"down"}));
}
