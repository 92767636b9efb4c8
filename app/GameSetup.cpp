#include "app/GameSetup.h"

#include "app/DemoScene.h"
#include "app/NetworkWatch.h"
#include "app/ProductNames.h"
#include "app/SaveNoticeOverlay.h"
#include "app/ScriptPlayer.h"
#include "app/SdkSetup.h"

#include "platform/haptics/VibratorService.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/input/BackKey.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics3d/MouseEvents3D.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/DataDirLock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/core/CONFIG.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/PlayGate.h"
#include "game/core/TumblaData.h"
#include "game/hivora/HivoraTypes.h"
#include "game/hivora/flow/LevelRules.h"
#include "game/hivora/screens/ShopRules.h"
#include "game/sdk/SdkTypes.h"
#include "game/tumbla/drawing/DrawingTypes.h"
#include "game/tumbla/flow/TumblaTypes.h"
#include "game/tumbla/screens/DebugView.h"
#include "game/tumbla/screens/ScreensTypes.h"

#include <cstdlib>
#include <filesystem>

namespace app {

namespace {

std::unique_ptr<engine::DataDirLock>& DataDirLockSlot()
{
    static std::unique_ptr<engine::DataDirLock> lock;
    return lock;
}

} // namespace

std::string DefaultContentDir()
{
    if (const char* env = std::getenv("TUMBLA_CONTENT"); env && *env)
        return env;
    return TUMBLA_CONTENT_DIR;
}

bool RegisterGame(const RunOptions& options)
{
    ApplyProductNames();
    static bool typesRegistered = false;
    if (!typesRegistered) {
        typesRegistered = true;
        engine::RegisterAudioTypes();
        engine::RegisterAnimationTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        engine::RegisterPhysics2DTypes();
        engine::RegisterPhysics3DTypes();
        RegisterGameCoreTypes();
        RegisterDrawingTypes();
        RegisterTumblaTypes();
        RegisterScreensTypes();
        QuorvexSDK::RegisterSdkTypes();
        RegisterHivoraTypes();
        RegisterHivoraContentRules();
        RegisterShopContentRules();
        RegisterDemoScene();
        // Script clicks press the named widget as a player would.
        ScriptPlayer::clickByName = [](const std::string& name) {
            return engine::EventSystem::ClickObjectByName(name);
        };
        // Scripts may place the finger in world units: through the main camera, as on screen.
        ScriptPlayer::worldToScreen = [](engine::Vector2 world) -> std::optional<engine::Vector2> {
            const engine::Camera* camera = engine::Camera::main();
            if (!camera)
                return std::nullopt;
            const engine::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
            return engine::Vector2{screen.x, screen.y};
        };
    }
    const std::string content = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
    if (!std::filesystem::is_directory(content)) {
        engine::Debug::LogErrorf("The content folder '{}' does not exist", content);
        return false;
    }
    engine::Resources::SetContentRoot(content);
    engine::SceneLoader::Install();
    // Until the game's own scenes are listed, the demo stands first.
    if (engine::SceneManager::BuildList().empty())
        engine::SceneManager::SetBuildList({"Demo"});
    return true;
}

bool PrepareRun(engine::Runtime& runtime, const RunOptions& options)
{
    engine::Random::InitState(options.seed);
    const std::string dataDir = options.dataDir.empty() ? engine::DefaultDataDir(DATA_FOLDER) : options.dataDir;
    engine::Application::persistentDataPath = dataDir;
    // One game per data folder: two would overwrite each other's progress. Held until the run
    // has closed its store.
    DataDirLockSlot().reset();
    if (engine::DataDirLock::Acquire(dataDir, DataDirLockSlot()) == engine::DataDirLock::Result::HeldElsewhere) {
        engine::Debug::LogErrorf("Another Tumbla is running on the data folder '{}'; close it, or give this one "
                                 "another --data-dir",
                                 dataDir);
        return false;
    }
    // Never fails: a damaged store is moved aside, an unwritable one is read read-only, and an
    // unusable folder falls back to memory.
    engine::PlayerPrefs::SetStore(engine::SqlitePrefsStore::Open(engine::PrefsFilePath(dataDir)));
    // The level reached and the level played, both: the result then reports the level played.
    if (options.level) {
        Tumbla::Data::SetLevel(*options.level);
        Tumbla::Data::SetPlayLevel(*options.level);
    }
    runtime.AddSystem<SaveNoticeOverlay>(runtime);
    engine::Application::targetFrameRate = 60;
    runtime.GetOrAddSystem<engine::MouseEvents3D>();
    runtime.AddSystem<engine::BackKeySystem>();
    // The 3D world is made on its first use (a press, the first collider), mid-play.
    engine::PhysicsWorld3D::Prepare();
    // The vibrator starts its controller subsystem when it is made: now, not in the frame of
    // the first pulse.
    platform::VibratorService::Current();
    PlayGate::Reset();
    DebugView::enabled = options.debug;
    CONFIG::IS_DEBUG = options.debug;
    if (options.network.empty() && !options.headless)
        runtime.AddSystem<NetworkWatch>();
    else
        engine::Application::internetReachability = options.network == "off"
                                                        ? engine::NetworkReachability::NotReachable
                                                        : engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    return StartSdk(options.sdk, dataDir);
}

void FinishRun()
{
    engine::PlayerPrefs::SetStore(nullptr);
    DataDirLockSlot().reset();
}

std::string DefaultScene()
{
    const auto& list = engine::SceneManager::BuildList();
    return list.empty() ? std::string("Demo") : list.front();
}

} // namespace app
