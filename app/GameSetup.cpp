#include "app/GameSetup.h"

#include "app/DemoScene.h"
#include "app/ProductNames.h"
#include "app/ScriptPlayer.h"

#include "platform/haptics/VibratorService.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/ui/UiTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/tumbla/drawing/DrawingTypes.h"
#include "game/tumbla/flow/TumblaTypes.h"
#include "game/tumbla/screens/ScreensTypes.h"

#include <cstdlib>
#include <filesystem>

namespace app {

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
        RegisterDemoScene();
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
    // Never fails: a damaged store is moved aside and an unusable folder falls back to memory.
    engine::PlayerPrefs::SetStore(engine::SqlitePrefsStore::Open(engine::PrefsFilePath(dataDir)));
    engine::Application::targetFrameRate = 60;
    // The vibrator starts its controller subsystem when it is made: now, not in the frame of
    // the first pulse.
    platform::VibratorService::Current();
    return true;
}

std::string DefaultScene()
{
    const auto& list = engine::SceneManager::BuildList();
    return list.empty() ? std::string("Demo") : list.front();
}

} // namespace app
