/*
 * Loads the content files below a folder and prints each distinct problem found. RunCheckContent
 * points Resources at the folder, lists the files with ContentFiles, has a Checker load them one
 * by one according to their kind and then runs the caller's rules. Errors arrive as return values
 * as well as through the error sink of Resources, and all end in the same Checker, whose count
 * decides the exit code.
 */
#include "engine/content/CheckContent.h"

#include "engine/content/JsonReader.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

namespace engine {

namespace {

namespace fs = std::filesystem;

// A function-local static is built on first use, so AddTemplateCheck works even when called while
// other globals are still being initialised.
std::vector<TemplateCheck>& TemplateChecks()
{
    static std::vector<TemplateCheck> checks;
    return checks;
}

// One content file by its resource path ("Level/Level 1"); `asset` names the loader that
// claims it, or is empty for templates, scenes and configurations.
struct ContentFile
{
    std::string path;
    std::optional<Resources::FileKind> asset;

    bool operator<(const ContentFile& o) const { return path < o.path; }
};

// Every file below `dir` that content can load, sorted by resource path.
std::vector<ContentFile> ContentFiles(const fs::path& dir)
{
    std::vector<ContentFile> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string relative = fs::relative(it->path(), dir, ec).generic_string();
        // Loaders are asked first, so .json counts as plain JSON only when none claims it. The
        // extension is cut off to get the resource path: "Sounds/Break.wav" becomes
        // "Sounds/Break".
        if (auto kind = Resources::AssetKindOf(it->path()))
            files.push_back({relative.substr(0, relative.size() - kind->extension.size()), kind});
        else if (it->path().extension() == ".json")
            files.push_back({relative.substr(0, relative.size() - 5), std::nullopt});
    }
    // Directory order is unspecified; sorting gives the same report order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Prints a problem the first time its text appears and counts only those, since one fault can be
// reported by the sink and by a return value. Objects built on the way are kept in mTemplates
// until DestroyTemplates.
class Checker
{
public:
    explicit Checker(std::ostream& out) : mOut(out) {}

    void Add(const ContentErrors& errors)
    {
        for (const ContentError& e : errors)
            if (mSeen.insert(e.ToString()).second)
                mOut << e.ToString() << '\n';
    }
    void Add(const std::string& file, const std::string& message) { Add(ContentErrors{{file, "", "", message}}); }
    size_t Count() const { return mSeen.size(); }

    void CheckFile(const ContentFile& file)
    {
        const std::string& path = file.path;
        std::string error;
        if (file.asset) {
            if (!Resources::LoadAsset(file.asset->type, path, error))
                Add(path, error);
            return;
        }
        std::string text;
        nlohmann::json doc;
        if (!Resources::ReadText(Resources::FileOf(path, ".json"), text, error) ||
            !JsonReader::Parse(text, doc, error)) {
            Add(path, error);
            return;
        }
        ContentErrors errors;
        // What a JSON file is follows from its path first and its contents second: the build list,
        // a scene, a configuration with a type key, and otherwise a template.
        if (path == SceneLoader::kBuildListPath) {
            std::vector<std::string> names;
            SceneLoader::ReadBuildList(names, errors);
        } else if (path.rfind("Scenes/", 0) == 0) {
            for (GameObject* root : SceneLoader::Build(doc, path, true, errors))
                mTemplates.emplace_back(root);
        } else if (doc.is_object() && doc.contains("type")) {
            if (!Resources::LoadConfig(path, error))
                Add(path, error);
        } else if (GameObject* root = Resources::LoadTemplate(path, error)) {
            mTemplates.emplace_back(root);
            for (TemplateCheck check : TemplateChecks())
                check(path, *root, errors);
        } else {
            Add(path, error);
        }
        Add(errors);
    }

    void DestroyTemplates()
    {
        for (auto& root : mTemplates)
            if (root)
                DestroyImmediate(root.Get());
    }

private:
    std::ostream& mOut;
    std::set<std::string> mSeen;
    std::vector<Ref<GameObject>> mTemplates;
};

} // namespace

void AddTemplateCheck(TemplateCheck check)
{
    auto& checks = TemplateChecks();
    if (check && std::find(checks.begin(), checks.end(), check) == checks.end())
        checks.push_back(check);
}

// Returns 0 when nothing was found, 1 when there were problems and 3 when contentDir is not a
// folder.
int RunCheckContent(const std::string& contentDir, std::ostream& out, const std::vector<ContentRule>& rules)
{
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        out << "check-content: no content folder " << contentDir << '\n';
        return 3;
    }
    std::unique_ptr<Runtime> ownRuntime;
    // A runtime is made only when the caller has none; it lives until this function returns, so it
    // is still there for DestroyTemplates.
    if (!Runtime::HasCurrent())
        ownRuntime = std::make_unique<Runtime>(std::make_unique<ManualClock>());
    const fs::path previousRoot = Resources::ContentRoot();
    Resources::SetContentRoot(contentDir);

    Checker checker(out);
    // The sink refers to the local checker, so it has to be cleared before this function returns.
    Resources::SetErrorSink([&](const ContentErrors& errors) { checker.Add(errors); });
    const std::vector<ContentFile> files = ContentFiles(contentDir);
    // Counts as a problem, so a folder without content gives 1 and not 0.
    if (files.empty())
        checker.Add(contentDir, "no content files here: nothing to check");
    for (const ContentFile& file : files)
        checker.CheckFile(file);
    if (!files.empty())
        for (const ContentRule& rule : rules)
            checker.Add(rule(contentDir));
    checker.DestroyTemplates();
    Resources::SetErrorSink({});
    Resources::SetContentRoot(previousRoot);

    out << "check-content: " << files.size() << " files, " << checker.Count() << " problems\n";
    return checker.Count() == 0 ? 0 : 1;
}

} // namespace engine
