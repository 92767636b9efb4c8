#include "engine/content/SceneLoader.h"

#include "engine/content/JsonReader.h"
#include "engine/content/ObjectTreeBuilder.h"
#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <unordered_map>

namespace engine {

namespace {
std::string ScenePath(const std::string& name)
{
    return "Scenes/" + name;
}

// What the file system says of a file: enough to tell that it was not written since.
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const
    {
        auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        return device == o.device && inode == o.inode && size == o.size && same(modified, o.modified) &&
               same(changed, o.changed);
    }
};

bool StampOf(const std::string& file, FileStamp& stamp)
{
    struct stat st
    {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    stamp = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    return true;
}

// A file whose last change was this long before it was read cannot change again within the same
// timestamp: a later edit shows in its stamp.
constexpr time_t kSettledSeconds = 2;

// A scene file's text as last parsed, what it parsed to, and its stamp when it was read.
struct ParsedScene
{
    std::string text;
    std::shared_ptr<const nlohmann::json> doc;
    FileStamp stamp;
    bool settled = false; // read long enough after its last change for the stamp to tell an edit
};

// By file path, so another content folder has its own entries.
std::unordered_map<std::string, ParsedScene>& Parsed()
{
    static std::unordered_map<std::string, ParsedScene> parsed;
    return parsed;
}

// The scene's document, parsed again only when the file's text changed; null with `error`
// filled when it cannot be read or is not JSON (that is never kept, so it is told again). A file
// whose stamp is as when it was read settled is not even read again: the next level's reload
// costs one stat.
std::shared_ptr<const nlohmann::json> Document(const std::string& name, std::string& error)
{
    if (!Resources::IsValidPath(ScenePath(name), error))
        return nullptr;
    const std::string file = Resources::FileOf(ScenePath(name), ".json").string();
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    FileStamp stamp;
    const bool stamped = StampOf(file, stamp);
    auto known = Parsed().find(file);
    if (stamped && known != Parsed().end() && known->second.settled && known->second.stamp == stamp)
        return known->second.doc;
    std::string text;
    if (!Resources::ReadText(file, text, error)) {
        Parsed().erase(file);
        return nullptr;
    }
    const bool settled =
        stamped && now.tv_sec - std::max(stamp.modified.tv_sec, stamp.changed.tv_sec) > kSettledSeconds;
    if (known != Parsed().end() && known->second.text == text) {
        known->second.stamp = stamp;
        known->second.settled = settled;
        return known->second.doc;
    }
    auto doc = std::make_shared<nlohmann::json>();
    if (!JsonReader::Parse(text, *doc, error)) {
        Parsed().erase(file);
        return nullptr;
    }
    Parsed()[file] = ParsedScene{std::move(text), doc, stamp, settled};
    return doc;
}
// The scene built ahead: its roots, template objects until its load takes them, and the
// document they were built from (a file changed since is built again).
struct Ahead
{
    std::string name;
    std::shared_ptr<const nlohmann::json> doc;
    std::vector<Ref<GameObject>> roots;
};

Ahead& BuiltAhead()
{
    static Ahead ahead;
    return ahead;
}

void LetGo(Ahead& ahead)
{
    for (const Ref<GameObject>& root : ahead.roots)
        if (GameObject* go = root.Get(); go && !go->IsDestroyPending())
            Runtime::Current().Destroy(*go);
    ahead = Ahead{};
}

// The roots built ahead from `doc` for the scene `name`, all still there; empty otherwise.
std::vector<GameObject*> TakeBuiltAhead(const std::string& name, const std::shared_ptr<const nlohmann::json>& doc)
{
    Ahead& ahead = BuiltAhead();
    std::vector<GameObject*> roots;
    const bool usable = ahead.name == name && ahead.doc == doc && !ahead.roots.empty() &&
                        std::all_of(ahead.roots.begin(), ahead.roots.end(), [](const Ref<GameObject>& root) {
                            return root && !root->IsDestroyPending() && root->sceneHandle() == GameObject::kNoScene;
                        });
    if (usable)
        for (const Ref<GameObject>& root : ahead.roots)
            roots.push_back(root.Get());
    else
        LetGo(ahead);
    ahead = Ahead{};
    return roots;
}
} // namespace

void SceneLoader::Install()
{
    SceneManager::SetSource([](const std::string& name, const Scene&) { return BuildIntoActiveScene(name); },
                            [](const std::string& name) { return Exists(name); },
                            [](const std::string& name) { Prepare(name); },
                            [](const std::string& name) { BuildAhead(name); });
    std::vector<std::string> names;
    ContentErrors errors;
    if (ReadBuildList(names, errors))
        SceneManager::SetBuildList(std::move(names));
    Resources::Report(errors);
}

bool SceneLoader::Exists(const std::string& name)
{
    std::string error;
    std::error_code ec;
    return Resources::IsValidPath(ScenePath(name), error) &&
           std::filesystem::is_regular_file(Resources::FileOf(ScenePath(name), ".json"), ec);
}

bool SceneLoader::Readable(const std::string& name, std::string& error)
{
    return Document(name, error) != nullptr;
}

void SceneLoader::Prepare(const std::string& name)
{
    std::string error;
    if (!Exists(name))
        return;
    if (const std::shared_ptr<const nlohmann::json> doc = Document(name, error))
        Resources::Prefetch(*doc);
    BuildAhead(name);
}

void SceneLoader::BuildAhead(const std::string& name)
{
    LetGo(BuiltAhead());
    std::string error;
    const std::shared_ptr<const nlohmann::json> doc = Exists(name) ? Document(name, error) : nullptr;
    if (!doc)
        return;
    std::vector<GameObject*> roots;
    ContentErrors errors;
    const bool quiet = Resources::LoadQuietly([&] {
        roots = Build(*doc, ScenePath(name), /*asTemplates=*/true, errors);
        return errors.empty();
    });
    if (!quiet) {
        for (GameObject* root : roots)
            Runtime::Current().DestroyImmediate(*root);
        return;
    }
    Ahead& ahead = BuiltAhead();
    ahead.name = name;
    ahead.doc = doc;
    for (GameObject* root : roots)
        ahead.roots.emplace_back(root);
}

std::vector<GameObject*> SceneLoader::BuiltAheadRoots(const std::string& name)
{
    std::vector<GameObject*> roots;
    if (BuiltAhead().name == name)
        for (const Ref<GameObject>& root : BuiltAhead().roots)
            if (root)
                roots.push_back(root.Get());
    return roots;
}

bool SceneLoader::BuildIntoActiveScene(const std::string& name)
{
    if (!Exists(name))
        return false;
    const std::string file = ScenePath(name);
    std::string error;
    ContentErrors errors;
    if (const std::shared_ptr<const nlohmann::json> doc = Document(name, error)) {
        if (const std::vector<GameObject*> ahead = TakeBuiltAhead(name, doc); !ahead.empty())
            Runtime::Current().Adopt(ahead, nullptr);
        else
            Build(*doc, file, false, errors);
    } else {
        LetGo(BuiltAhead());
        errors.push_back({file, "", "", error});
    }
    Resources::Report(errors);
    return true;
}

std::vector<GameObject*> SceneLoader::Build(const nlohmann::json& doc, const std::string& file, bool asTemplates,
                                            ContentErrors& errors)
{
    std::vector<GameObject*> roots;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        errors.push_back({file, "", "", ExpectedGot("{\"objects\": [...]}", doc)});
        return roots;
    }
    for (const auto& [key, value] : doc.items())
        if (key != "objects")
            errors.push_back({file, "", "", "unknown key '" + key + "'"});
    ObjectTreeBuilder builder(asTemplates ? ObjectTreeBuilder::Target::Template : ObjectTreeBuilder::Target::Scene,
                              ObjectTreeBuilder::Paths::FromSceneRoots, file, errors);
    const nlohmann::json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        if (GameObject* root = builder.Build(objects[i], nullptr, "objects[" + std::to_string(i) + "]"))
            roots.push_back(root);
    builder.ReadFields();
    return roots;
}

bool SceneLoader::ReadBuildList(std::vector<std::string>& names, ContentErrors& errors)
{
    const std::filesystem::path file = Resources::FileOf(kBuildListPath, ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    std::string text;
    std::string error;
    nlohmann::json doc;
    if (!Resources::ReadText(file, text, error) || !JsonReader::Parse(text, doc, error)) {
        errors.push_back({kBuildListPath, "", "", error});
        return false;
    }
    if (!doc.is_array()) {
        errors.push_back({kBuildListPath, "", "", ExpectedGot("an array of scene names", doc)});
        return false;
    }
    names.clear();
    for (size_t i = 0; i < doc.size(); ++i) {
        const std::string where = "[" + std::to_string(i) + "]";
        if (!doc[i].is_string()) {
            errors.push_back({kBuildListPath, "", where, ExpectedGot("a scene name", doc[i])});
            continue;
        }
        if (!Exists(doc[i].get<std::string>()))
            errors.push_back(
                {kBuildListPath, "", where, "no scene file Scenes/" + doc[i].get<std::string>() + ".json"});
        names.push_back(doc[i].get<std::string>());
    }
    return true;
}

} // namespace engine
