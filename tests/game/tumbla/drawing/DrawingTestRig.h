/*
 * Plays a finger on the drawing manager inside a headless app. World points pass through the
 * camera to screen positions and are queued as input events, which the app takes in when frames
 * run. Press, DragTo, Release and Tap run those frames themselves, while HoldKey only queues its
 * event. Points the manager reports are gathered in `added`, and the last finger position is kept
 * so that a drag or a release carries on from it.
 */
#pragma once

#include "support/HeadlessApp.h"

#include "game/core/CONFIG.h"
#include "game/tumbla/drawing/DrawingManager.h"
#include "game/tumbla/drawing/DrawingTypes.h"
#include "game/tumbla/drawing/FreezeMoving.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TargetJoint2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTypes.h"

#include <string>
#include <vector>

// A drawing manager in an otherwise empty scene: a main camera at z = -10 seeing ±4.5 by ±8, a pointer object
// that follows the finger stiffly, and a drawing template with every part a drawing uses.
// Set the manager's fields before the first frame (its Start reads them); then drive the
// finger in world coordinates.
class DrawingTestRig
{
public:
    DrawingTestRig()
    {
        engine::RegisterPhysics2DTypes();
        engine::RegisterRenderTypes();
        RegisterDrawingTypes();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::timeScale = 1.0f;
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->orthographicSize = 8.0f; // the playable area, ±4.5 by ±8

        pointer = &engine::GameObject::Create("MousePointer");
        auto& body = pointer->AddComponent<engine::Rigidbody2D>();
        // Without gravity and with a trigger collider, the pointer neither sags away from the
        // finger nor pushes what it touches.
        body.SetGravityScale(0.0f);
        pointer->AddComponent<engine::CircleCollider2D>().SetIsTrigger(true);
        auto& joint = pointer->AddComponent<engine::TargetJoint2D>();
        // Zero frequency leaves the joint without spring softness, and the high force limit lets
        // it pull the body hard enough to keep up.
        joint.SetFrequency(0.0f);
        joint.SetMaxForce(1.0e6f);

        pathTemplate = &app.runtime.CreateTemplateObject("DrawingPath", nullptr);
        pathTemplate->AddComponent<engine::LineRenderer>();
        pathTemplate->AddComponent<engine::Rigidbody2D>();
        pathTemplate->AddComponent<engine::EdgeCollider2D>().SetIsTrigger(true);
        pathTemplate->AddComponent<engine::PolygonCollider2D>().SetIsTrigger(true);

        drawing = &app.Spawn<Tumbla::DrawingManager>("DrawingManager");
        drawing->path = pathTemplate;
        drawing->mousePointer = pointer;
        drawing->widthStart = 0.2f;
        drawing->widthEnd = 0.2f;
        drawing->verticesDistance = 0.1f;
        drawing->massScale = 1.0f;
        drawing->massCenterPrecision = 10;
        // The callback captures `this`, so the rig must stay at one address while the manager can
        // still report points.
        drawing->SetCallbackAddPosition([this](engine::Vector3 p) { added.push_back(p); });
    }
    ~DrawingTestRig()
    {
        // These are statics that outlive the rig, so they are set to fixed values here for
        // whatever test runs next.
        CONFIG::isOverUI = true;
        Tumbla::FreezeMoving::freeze = false;
        engine::Time::timeScale = 1.0f;
    }

    void Press(engine::Vector2 world)
    {
        Push(engine::InputEvent::Kind::PointerDown, world);
        app.RunFrames(1);
    }
    // Moves the finger in `steps` even steps, giving the pointer a few frames at each.
    void DragTo(engine::Vector2 world, int steps = 1)
    {
        // Push overwrites mFinger, so the start is copied first. From x = 0 to 4 in four steps
        // this gives 1, 2, 3, 4; reading mFinger in the loop would give 1, 2.5 and so on.
        const engine::Vector2 from = mFinger;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Push(engine::InputEvent::Kind::PointerMove, from + (world - from) * t);
            app.RunFrames(4);
        }
    }
    void Release()
    {
        Push(engine::InputEvent::Kind::PointerUp, mFinger);
        app.RunFrames(1);
    }
    void Tap(engine::Vector2 world)
    {
        // Both events are queued before the frame runs, so the press and release arrive together
        // with no frame between them.
        Push(engine::InputEvent::Kind::PointerDown, world);
        Push(engine::InputEvent::Kind::PointerUp, world);
        app.RunFrames(1);
    }
    void HoldKey(engine::KeyCode key) { app.runtime.input().Push({engine::InputEvent::Kind::KeyDown, {}, key}); }

    testing_support::HeadlessApp app;
    engine::Camera* camera = nullptr;
    engine::GameObject* pointer = nullptr;
    engine::GameObject* pathTemplate = nullptr;
    Tumbla::DrawingManager* drawing = nullptr;
    std::vector<engine::Vector3> added; // every OnAddPosition point

private:
    void Push(engine::InputEvent::Kind kind, engine::Vector2 world)
    {
        mFinger = world;
        // The point is taken on the z = 0 plane, where the drawing happens, before its screen x
        // and y are sent.
        const engine::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
        app.runtime.input().Push({kind, {screen.x, screen.y}});
    }

    engine::Vector2 mFinger;
};
