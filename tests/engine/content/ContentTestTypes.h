/*
 * Supplies the component, configuration and asset types that the content tests load, and the
 * fixture that gives them a running engine. RegisterContentTestTypes ties the C++ members to the
 * names used in the JSON files, and ContentFixture calls it before pointing Resources at a fixture
 * set. The test components append to one shared event list when they wake or are enabled, so a
 * test can compare the exact order. The fixture empties that list when it is built; a test that
 * wants only later events clears it again.
 */
#pragma once

#include "engine/content/AssetRef.h"
#include "engine/content/ConfigAsset.h"
#include "engine/content/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace content_test {

using namespace engine;

enum class Mood { Calm, Angry };

// Every Awake and OnEnable of the test components, as "Awake Enemy (1)".
inline std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// A field that the JSON leaves out or gets wrong keeps the initializer written here, so tests rely
// on 3 as the default for startLives.
class TestConfig final : public ConfigAsset
{
public:
    int startLives = 3;
    std::vector<std::string> levelNames;
    Vector2 gravity;
};

class TestController final : public MonoBehaviour
{
public:
    std::string title = "untitled";
    AssetRef<TestConfig> config;
    Ref<GameObject> spark;
    Ref<GameObject> target;

protected:
    void Awake() override { Events().push_back("Awake " + name()); }
    void OnEnable() override { Events().push_back("OnEnable " + name()); }
};

class TestEnemy final : public MonoBehaviour
{
public:
    float speed = 1.0f;
    Mood mood = Mood::Calm;
    Color tint = Color::white();
    Ref<TestController> controller;
    Ref<TestEnemy> buddy;
    std::vector<Ref<TestEnemy>> buddies;
    Ref<Transform> home;
    LayerMask sees;

    // What Awake saw: the whole copy exists before any Awake runs.
    bool buddyExistedAtAwake = false;

protected:
    void Awake() override
    {
        // Recorded inside Awake, because looking at buddy after the copy is finished would not
        // tell whether it was already set at this moment.
        buddyExistedAtAwake = buddy != nullptr;
        Events().push_back("Awake " + name());
    }
    void OnEnable() override { Events().push_back("OnEnable " + name()); }
};

// A component class the registry never hears of.
class Unregistered final : public MonoBehaviour
{};

class TextAsset final : public Asset
{
public:
    std::string text;
};

// Runs again for each ContentFixture and in tests without one, so the same names are registered
// repeatedly within a process. The strings are the keys the fixture files use; renaming one means
// changing those files too.
inline void RegisterContentTestTypes()
{
    TypeRegistry::RegisterEnum<Mood>("TestMood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    TypeRegistry::Register<TestConfig>("TestConfig")
        .Field("startLives", &TestConfig::startLives)
        .Field("levelNames", &TestConfig::levelNames)
        .Field("gravity", &TestConfig::gravity);
    TypeRegistry::Register<TestController>("TestController")
        .Field("title", &TestController::title)
        .Field("config", &TestController::config)
        .Field("spark", &TestController::spark)
        .Field("target", &TestController::target);
    TypeRegistry::Register<TestEnemy>("TestEnemy")
        .Field("speed", &TestEnemy::speed)
        .Field("mood", &TestEnemy::mood)
        .Field("tint", &TestEnemy::tint)
        .Field("controller", &TestEnemy::controller)
        .Field("buddy", &TestEnemy::buddy)
        .Field("buddies", &TestEnemy::buddies)
        .Field("home", &TestEnemy::home)
        .Field("sees", &TestEnemy::sees);
    // A file that cannot be read gives a null pointer, with the reason left in error by ReadText.
    Resources::RegisterLoader<TextAsset>({".txt"}, [](const std::filesystem::path& file, std::string& error) {
        std::string text;
        if (!Resources::ReadText(file, text, error))
            return std::shared_ptr<TextAsset>();
        auto asset = std::make_shared<TextAsset>();
        asset->text = text;
        return asset;
    });
}

inline std::filesystem::path Fixtures(const char* set)
{
    return std::filesystem::path(TUMBLA_CONTENT_FIXTURES) / set;
}

// A fresh runtime on a manual clock, the test types registered, content from a fixture set.
class ContentFixture
{
public:
    explicit ContentFixture(const char* set = "good")
    {
        RegisterContentTestTypes();
        Resources::SetContentRoot(Fixtures(set));
        Events().clear();
    }
    // The destructor body runs before the members are destroyed, so the resources are unloaded
    // while the runtime still exists.
    ~ContentFixture() { Resources::UnloadAll(); }

    void RunFrame()
    {
        clock->Advance(1.0 / 60.0);
        runtime.Frame();
    }

    // The runtime owns the clock through the unique_ptr below; this pointer is only kept for
    // Advance. It must stay declared before runtime, since members are initialized in declaration
    // order and runtime's initializer reads it.
    ManualClock* clock = new ManualClock();
    Runtime runtime{std::unique_ptr<Clock>(clock)};
};

} // namespace content_test
