#include "engine/content/SceneLoader.h"

#include "engine/content/JsonReader.h"
#include "engine/content/ObjectTreeBuilder.h"
#include "engine/content/Resources.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"

#include <filesystem>

namespace engine {

namespace {
std::string ScenePath(const std::string& name)
{
    return "Scenes/" + name;
}
} // namespace

void SceneLoader::Install()
{
    SceneManager::SetSource([](const std::string& name, const Scene&) { return BuildIntoActiveScene(name); },
                            [](const std::string& name) { return Exists(name); });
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
    std::string text;
    nlohmann::json doc;
    return Resources::IsValidPath(ScenePath(name), error) &&
           Resources::ReadText(Resources::FileOf(ScenePath(name), ".json"), text, error) &&
           JsonReader::Parse(text, doc, error);
}

bool SceneLoader::BuildIntoActiveScene(const std::string& name)
{
    if (!Exists(name))
        return false;
    const std::string file = ScenePath(name);
    std::string text;
    std::string error;
    nlohmann::json doc;
    ContentErrors errors;
    if (!Resources::ReadText(Resources::FileOf(file, ".json"), text, error) || !JsonReader::Parse(text, doc, error))
        errors.push_back({file, "", "", error});
    else
        Build(doc, file, false, errors);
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
