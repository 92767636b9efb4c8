#pragma once

#include "game/core/ControlPool.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/ObjectPool.h"
#include "game/sdk/SdkTypes.h"
#include "game/tumbla/actors/CameraShake.h"
#include "game/tumbla/drawing/DrawingTypes.h"
#include "game/tumbla/flow/GameManager.h"
#include "game/tumbla/flow/TumblaTypes.h"
#include "game/tumbla/screens/UIManager.h"

#include "support/HeadlessApp.h"
#include "support/TraceRecorder.h"

#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

// A game scene (its drawing manager, where a test needs one, is the test's own): a content root holding only
// "Level/Level 1" and "Level/Level 3" (both empty), a pool of plain capsule dots, a UIManager, and a record of the
// trace. The game manager wakes in MakeManager, after the test has set its fields and
// preferences. Frames are one physics step long.
class GameFlowScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::RegisterPhysics2DTypes();
        engine::RegisterPhysics3DTypes();
        engine::RegisterRenderTypes();
        RegisterGameCoreTypes();
        RegisterDrawingTypes();
        RegisterTumblaTypes();
        engine::PlayerPrefs::SetStore(nullptr);
        QuorvexSDK::ResetSdkState();
        ObjectPool::Reset();
        ControlPool::Reset();
        CameraShake::Reset();
        engine::Resources::SetContentRoot(ContentRoot());

        engine::GameObject& dot = app.runtime.CreateTemplateObject("Dot", nullptr);
        auto& capsule = dot.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.15f);
        capsule.SetHeight(2.0f);
        capsule.SetDirection(2);
        pool = &engine::GameObject::Create("ControlPool").AddComponent<ControlPool>();
        pool->listPool = {{POOL_TYPE::DOT, 8, &dot}};
        ui = &engine::GameObject::Create("UIManager").AddComponent<UIManager>();
    }

    void TearDown() override
    {
        engine::Resources::UnloadAll();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::timeScale = 1.0f;
    }

    Tumbla::GameManager& MakeManager(int level = 0, float distance = 0.25f)
    {
        engine::Runtime::LifecycleBatch batch(app.runtime);
        manager = &engine::GameObject::Create("GameManager").AddComponent<Tumbla::GameManager>();
        manager->level = level;
        manager->distance = distance;
        return *manager;
    }

    template <typename T> T& Spawn(const std::string& name)
    {
        return engine::GameObject::Create(name).AddComponent<T>();
    }

    // A stroke from `from` to `to` reported point by point, then released.
    void DrawAndRelease(engine::Vector3 from, engine::Vector3 to, int points = 8)
    {
        for (int i = 0; i <= points; ++i)
            manager->OnAddPosition(from + (to - from) * (static_cast<float>(i) / static_cast<float>(points)));
        manager->OnDrawComplete();
    }

    // A static box whose top is at height `top`.
    engine::GameObject& Floor(float top)
    {
        engine::GameObject& floor = engine::GameObject::Create("Floor");
        floor.tag = "Floor";
        floor.transform().SetPosition({0.0f, top - 0.5f, 0.0f});
        floor.AddComponent<engine::BoxCollider>().SetSize({20.0f, 1.0f, 4.0f});
        return floor;
    }

    std::vector<nlohmann::json> Events(const std::string& type) const { return trace.Of(type); }

    testing_support::HeadlessApp app{0.02f};
    ControlPool* pool = nullptr;
    UIManager* ui = nullptr;
    Tumbla::GameManager* manager = nullptr;
    testing_support::TraceRecorder trace;

private:
    static std::filesystem::path ContentRoot()
    {
        namespace fs = std::filesystem;
        const fs::path root = fs::temp_directory_path() / ("tumbla-flow-" + std::to_string(::getpid()));
        // A folder left by an earlier run with the same process id may hold other files.
        fs::remove_all(root);
        fs::create_directories(root / "Level");
        std::ofstream(root / "Level" / "Level 1.json") << R"({"name": "Level 1"})";
        std::ofstream(root / "Level" / "Level 3.json") << R"({"name": "Level 3"})";
        fs::create_directories(root / "RemoteConfig");
        std::ofstream(root / "RemoteConfig" / "RemoteConfigData.json")
            << R"({"type": "QV_RemoteConfig", "fields": {"_data": [{"VariableName": "data", "Type": "STRING"}]}})";
        return root;
    }
};
