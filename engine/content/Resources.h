#pragma once

#include "engine/content/Asset.h"
#include "engine/content/ConfigAsset.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// Content by resource path: "Level/Level 1" is <content root>/Level/Level 1.json (spaces and
// case kept). Everything loaded is cached by path until UnloadAll or SetContentRoot.
//
//   Resources::Load<GameObject>("Fx/FX_Explosion")     a template root (GameObject*), to Instantiate
//   Resources::Load<EnemyView>("Enemies/Bee")           that template's root component (T*)
//   Resources::Load<GameConfig>("Config/GameConfig")    a configuration asset (shared_ptr<const T>)
//   Resources::Load<AudioClip>("Sounds/Draw")           any asset type with a registered loader
//
// Templates are template objects of the current runtime: outside every scene, never awake;
// they go with the runtime. Load logs what went wrong and returns null; TryLoad says it in
// `error` instead (field readers use it so the error can name the field that asked).
class Resources
{
public:
    // Where resource paths point. The app passes the project's content folder (or --content DIR).
    static void SetContentRoot(std::filesystem::path dir);
    static const std::filesystem::path& ContentRoot();
    // <root>/<path><extension>.
    static std::filesystem::path FileOf(std::string_view path, std::string_view extension);

    template <typename T> static auto Load(std::string_view path)
    {
        std::string error;
        auto result = TryLoad<T>(path, error);
        if (!result)
            ReportLoadFailure(path, error);
        return result;
    }

    template <typename T> static auto TryLoad(std::string_view path, std::string& error)
    {
        if constexpr (std::is_same_v<T, GameObject>) {
            return LoadTemplate(path, error);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            GameObject* root = LoadTemplate(path, error);
            T* component = root ? root->GetComponent<T>() : nullptr;
            if (root && !component)
                error = "template '" + std::string(path) + "' has no such component on its root";
            return component;
        } else if constexpr (std::is_base_of_v<ConfigAsset, T>) {
            std::shared_ptr<const T> config = std::dynamic_pointer_cast<const T>(LoadConfig(path, error));
            if (!config && error.empty())
                error = "'" + std::string(path) + "' is a configuration of another type";
            return config;
        } else {
            static_assert(std::is_base_of_v<Asset, T>, "Resources loads templates, components and assets");
            std::shared_ptr<const T> asset = std::dynamic_pointer_cast<const T>(LoadAsset(typeid(T), path, error));
            if (!asset && error.empty())
                error = "'" + std::string(path) + "' did not load as the requested type";
            return asset;
        }
    }

    static GameObject* LoadTemplate(std::string_view path, std::string& error);
    static std::shared_ptr<const ConfigAsset> LoadConfig(std::string_view path, std::string& error);
    static std::shared_ptr<const Asset> LoadAsset(std::type_index type, std::string_view path, std::string& error);

    // Reads one asset file; fills `error` and returns null when it cannot.
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;
    // Teaches Resources to load T from files with these extensions (".wav", ".ogg"), tried
    // in order. `loader(file, error)` returns std::shared_ptr<T>.
    template <typename T, typename F> static void RegisterLoader(std::vector<std::string> extensions, F loader)
    {
        static_assert(std::is_base_of_v<Asset, T>);
        RegisterLoader(typeid(T), std::move(extensions),
                       [loader = std::move(loader)](const std::filesystem::path& file, std::string& error) {
                           return std::shared_ptr<Asset>(loader(file, error));
                       });
    }
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);

    // The asset type whose loader claims a file by the end of its name (the longest registered
    // extension wins: "Red.mat.json" is a material, "Break.wav" a sound), with that extension;
    // nothing when no loader claims it. Plain ".json" files are templates, scenes or configs.
    struct FileKind
    {
        std::type_index type;
        std::string extension;
    };
    static std::optional<FileKind> AssetKindOf(const std::filesystem::path& file);

    // Loads ahead of need the assets a content document names (its strings that are the path of
    // an asset file: pictures, sounds, materials, clips), and those named by the templates it
    // names, so building it later finds them decoded. Silent: an asset whose file reports
    // problems is dropped again, for the load that needs it to report them.
    static void Prefetch(const nlohmann::json& doc);

    // Runs `load` (work done ahead of need, false when it met a problem of its own) with every
    // problem held back, reported or logged: false when there was one, and then every template,
    // configuration and asset loaded inside is dropped again, for the load that needs them to
    // tell of it in its turn.
    static bool LoadQuietly(const std::function<bool()>& load);

    // Whether the content holds a template at this path (loaded or not).
    static bool TemplateExists(std::string_view path);
    // The resource path a template root was loaded from, or empty.
    static std::string PathOf(const GameObject* templateRoot);
    // Forgets every cached template and asset (templates themselves die with their runtime).
    static void UnloadAll();

    // Where problems inside loaded files go; the default logs them. Content checks collect them.
    using ErrorSink = std::function<void(const ContentErrors&)>;
    static void SetErrorSink(ErrorSink sink);
    static void Report(const ContentErrors& errors);

    // False with `error` filled for paths that could leave the content root.
    static bool IsValidPath(std::string_view path, std::string& error);
    // The whole file, or false with `error` filled.
    static bool ReadText(const std::filesystem::path& file, std::string& out, std::string& error);

private:
    static void ReportLoadFailure(std::string_view path, const std::string& error);
};

} // namespace engine
