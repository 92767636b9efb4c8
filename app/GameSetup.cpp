#include "app/GameSetup.h"

#include "app/DemoScene.h"

#include "engine/core/Runtime.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/Random.h"

namespace app {

bool RegisterGame(const RunOptions& options)
{
    static bool registered = false;
    if (registered)
        return true;
    registered = true;
    RegisterDemoScene();
    if (engine::SceneManager::BuildList().empty())
        engine::SceneManager::SetBuildList({"Demo"});
    return true;
}

bool PrepareRun(engine::Runtime& runtime, const RunOptions& options)
{
    engine::Random::InitState(options.seed);
    const std::string dataDir = options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir;
    engine::Application::persistentDataPath = dataDir;
    // Never fails: a damaged store is moved aside and an unusable folder falls back to memory.
    engine::PlayerPrefs::SetStore(engine::SqlitePrefsStore::Open(engine::PrefsFilePath(dataDir)));
    engine::Application::targetFrameRate = 60;
    return true;
}

std::string DefaultScene()
{
    const auto& list = engine::SceneManager::BuildList();
    return list.empty() ? std::string("Demo") : list.front();
}

} // namespace app
