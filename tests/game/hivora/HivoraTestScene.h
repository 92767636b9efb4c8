#pragma once

#include "support/HeadlessApp.h"

#include "game/core/CONFIG.h"
#include "game/hivora/HivoraTypes.h"
#include "game/hivora/drawing/DrawingManager.h"
#include "game/hivora/flow/GameManager.h"

#include "engine/content/LayerTable.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TargetJoint2D.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTypes.h"

#include <memory>

// A Hivora play area without content: a main camera at z = -10, a game manager whose level is
// an empty object scaled 0.8 (as Play leaves it), and a drawing manager with a stiff pen and a
// drawing template. Set the manager's fields before the first frame; drive the finger in world
// coordinates.
class HivoraTestScene
{
public:
    HivoraTestScene()
    {
        engine::RegisterPhysics2DTypes();
        engine::RegisterRenderTypes();
        RegisterHivoraTypes();
        // The scene is built here, not loaded, so the content's layer names are taken in by hand.
        engine::LayerTable::EnsureApplied();
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        engine::Time::timeScale = 1.0f;
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &cameraObject.AddComponent<engine::Camera>();

        game = &app.Spawn<Hivora::GameManager>("GameManager");
        level = &engine::GameObject::Create("Level");
        level->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
        game->_currentLevel = level;
        game->gameStage = Hivora::GameStage::playing;
        game->CanDraw = true;

        // The pen and the wall being drawn share the layer "OnDraw", as in the levels, so the
        // solid pen does not collide with the wall growing behind it.
        const int onDraw = engine::LayerMask::NameToLayer("OnDraw");
        pen = &engine::GameObject::Create("MousePointer");
        pen->layer = onDraw;
        pen->AddComponent<engine::Rigidbody2D>().SetGravityScale(0.0f);
        pen->GetComponent<engine::Rigidbody2D>()->SetIsBullet(true);
        pen->AddComponent<engine::CircleCollider2D>().SetIsTrigger(true);
        auto& joint = pen->AddComponent<engine::TargetJoint2D>();
        joint.SetFrequency(0.0f);
        joint.SetMaxForce(1.0e6f);

        pathTemplate = &app.runtime.CreateTemplateObject("DrawingPath", nullptr);
        pathTemplate->layer = onDraw;
        pathTemplate->AddComponent<engine::LineRenderer>();
        pathTemplate->AddComponent<engine::Rigidbody2D>();
        pathTemplate->AddComponent<engine::EdgeCollider2D>();
        pathTemplate->AddComponent<engine::PolygonCollider2D>();

        drawing = &app.Spawn<Hivora::DrawingManager>("DrawingManager");
        drawing->path = pathTemplate;
        drawing->mousePointer = pen;
        drawing->widthStart = drawing->widthEnd = 0.2f;
        drawing->verticesDistance = 0.05f;
        drawing->massScale = 1.0f;
        drawing->gravityScale = 0.0f;
        drawing->penStep = 0.0f;
    }
    ~HivoraTestScene()
    {
        CONFIG::isOverUI = true;
        engine::PlayerPrefs::SetStore(nullptr);
    }

    void Press(engine::Vector2 world)
    {
        Push(engine::InputEvent::Kind::PointerDown, world);
        app.RunFrames(1);
    }
    void DragTo(engine::Vector2 world, int steps = 1, int framesEach = 4)
    {
        const engine::Vector2 from = mFinger;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Push(engine::InputEvent::Kind::PointerMove, from + (world - from) * t);
            app.RunFrames(framesEach);
        }
    }
    void Release()
    {
        Push(engine::InputEvent::Kind::PointerUp, mFinger);
        app.RunFrames(1);
    }
    engine::Vector2 PenPosition() const
    {
        const engine::Vector3 p = pen->transform().position();
        return {p.x, p.y};
    }

    testing_support::HeadlessApp app;
    engine::Camera* camera = nullptr;
    Hivora::GameManager* game = nullptr;
    engine::GameObject* level = nullptr;
    engine::GameObject* pen = nullptr;
    engine::GameObject* pathTemplate = nullptr;
    Hivora::DrawingManager* drawing = nullptr;

private:
    void Push(engine::InputEvent::Kind kind, engine::Vector2 world)
    {
        mFinger = world;
        const engine::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
        app.runtime.input().Push({kind, {screen.x, screen.y}});
    }

    engine::Vector2 mFinger;
};
