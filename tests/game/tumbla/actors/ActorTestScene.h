#pragma once

#include "game/core/ControlPool.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/ObjectPool.h"
#include "game/tumbla/actors/CameraShake.h"
#include "game/tumbla/actors/TumblaActorTypes.h"
#include "game/tumbla/drawing/DrawingTypes.h"
#include "game/tumbla/flow/GameManager.h"
#include "game/tumbla/flow/TumblaTypes.h"

#include "support/HeadlessApp.h"
#include "support/TraceRecorder.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

// A scene for the level actors: the real enemy, ally, machinery and effect content, a game manager
// playing an empty level, a pool of crash effects, and a record of the trace. Frames are one
// physics step long.
class ActorTestScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::RegisterAnimationTypes();
        engine::RegisterAudioTypes();
        engine::RegisterPhysics2DTypes();
        engine::RegisterPhysics3DTypes();
        engine::RegisterRenderTypes();
        RegisterGameCoreTypes();
        RegisterDrawingTypes();
        RegisterTumblaTypes();
        engine::LayerMask::SetLayerName(8, "Dot");
        engine::LayerMask::SetLayerName(9, "Blocking");
        engine::PlayerPrefs::SetStore(nullptr);
        ObjectPool::Reset();
        ControlPool::Reset();
        CameraShake::Reset();
        engine::Resources::SetContentRoot(MakeContentRoot());

        engine::GameObject& poolObject = engine::GameObject::Create("ControlPool");
        pool = &poolObject.AddComponent<ControlPool>();
        pool->listPool = {{POOL_TYPE::CRASH, 2, engine::Resources::Load<engine::GameObject>("Fx/FX_Crash")},
                          {POOL_TYPE::CRASH_EGG, 2, engine::Resources::Load<engine::GameObject>("Fx/FX_CrashEgg")}};
        manager = &engine::GameObject::Create("GameManager").AddComponent<Tumbla::GameManager>();
    }

    void TearDown() override
    {
        engine::Resources::UnloadAll();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::timeScale = 1.0f;
        engine::LayerMask::ResetLayerNames();
    }

    // A copy of the template at `path`, in the scene at `position`.
    template <typename T> T& Place(const std::string& path, engine::Vector3 position, const std::string& name)
    {
        engine::GameObject* copy = engine::Instantiate(engine::Resources::Load<engine::GameObject>(path));
        EXPECT_NE(copy, nullptr) << path;
        copy->name = name;
        copy->transform().SetPosition(position);
        T* component = copy->GetComponent<T>();
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }

    // A dynamic ball carrying `tag`, dropped from `position`.
    engine::Rigidbody& DropBall(const std::string& tag, engine::Vector3 position)
    {
        engine::GameObject& ball = engine::GameObject::Create("Ball");
        ball.tag = tag;
        ball.transform().SetPosition(position);
        ball.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
        auto& body = ball.AddComponent<engine::Rigidbody>();
        body.SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
        return body;
    }

    // A static box floor whose top is at height `top`.
    engine::GameObject& Floor(float top)
    {
        engine::GameObject& floor = engine::GameObject::Create("Floor");
        floor.transform().SetPosition({0.0f, top - 0.5f, 0.0f});
        floor.AddComponent<engine::BoxCollider>().SetSize({20.0f, 1.0f, 4.0f});
        return floor;
    }

    std::vector<nlohmann::json> Events(const std::string& type) const { return trace.Of(type); }

    testing_support::HeadlessApp app{0.02f};
    ControlPool* pool = nullptr;
    Tumbla::GameManager* manager = nullptr;
    testing_support::TraceRecorder trace;

private:
    // The real actor content beside an empty "Level/Level 1", so the game manager loads
    // nothing of its own.
    static std::filesystem::path MakeContentRoot()
    {
        namespace fs = std::filesystem;
        const fs::path real = TUMBLA_CONTENT_DIR;
        const fs::path root = fs::temp_directory_path() / ("tumbla-actors-" + std::to_string(::getpid()));
        fs::create_directories(root / "Level");
        // A folder left by an earlier run with the same process id may link to another tree.
        for (const char* folder : {"Enemy", "Fx", "Anim", "Sounds", "Config", "Machinery", "Img"}) {
            fs::remove(root / folder);
            fs::create_directory_symlink(real / folder, root / folder);
        }
        std::ofstream(root / "Level" / "Level 1.json") << R"({"name": "Level 1"})";
        return root;
    }
};
