#pragma once

#include "engine/scenes/AsyncOperation.h"
#include "engine/scenes/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The scene registry and loading. A scene is built by a function registered under its name;
// content registers a source that builds scenes from files. LoadScene takes effect at the
// start of the next frame; the old scene finishes the current one.
class SceneManager
{
public:
    using Builder = std::function<void(const Scene&)>;
    // Builds the named scene into the active scene; false when the source has no such scene.
    using Source = std::function<bool(const std::string& name, const Scene& scene)>;
    using SourceHas = std::function<bool(const std::string& name)>;
    // Told when a background load of the named scene is asked for, so the source can get its
    // data ready while the old scene still shows; the build itself stays where it was.
    using SourcePrepare = std::function<void(const std::string& name)>;
    // Told when the game knows which scene comes next (BuildAhead), so the source can build it
    // ahead, without waking anything, for the load to take.
    using SourceBuildAhead = std::function<void(const std::string& name)>;

    // Registration lives outside any runtime: register once at start-up.
    static void Register(const std::string& name, Builder builder);
    static void SetSource(Source source, SourceHas has, SourcePrepare prepare = {}, SourceBuildAhead buildAhead = {});
    static void SetBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& BuildList();
    static bool Exists(const std::string& name);
    static void ClearRegistry();

    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    // The scene the next LoadScene will most likely ask for, built ahead by its source (nothing
    // for a registered builder); one scene is kept so, the last one asked for.
    static void BuildAhead(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene GetActiveScene();

    // Callbacks; keep the id and remove it when the listener goes away.
    static int AddSceneLoaded(std::function<void(const Scene&, LoadSceneMode)> callback);
    static int AddSceneUnloaded(std::function<void(const Scene&)> callback);
    static int AddActiveSceneChanged(std::function<void(const Scene&, const Scene&)> callback);
    static void RemoveCallback(int id);
};

} // namespace engine
