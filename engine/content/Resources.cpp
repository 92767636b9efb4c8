/*
 * Turns resource paths into templates, configurations and assets, and keeps them in caches that
 * live in one process-wide State. Each load checks the path, looks in its cache, then reads a file
 * under the content root and stores the result under the path. A load that yields nothing returns
 * null with the reason in `error`, while problems inside a document that still loads go through
 * Report to the sink or the log. Prefetch runs the same loads early inside LoadQuietly, which puts
 * the caches back when anything was reported.
 */
#include "engine/content/Resources.h"

#include "engine/content/JsonReader.h"
#include "engine/content/LayerTable.h"
#include "engine/content/TemplateLoader.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <unordered_map>

#ifndef TUMBLA_CONTENT_DIR
#define TUMBLA_CONTENT_DIR "content"
#endif

namespace engine {

namespace {

struct LoaderEntry
{
    // Tried in this order, and the first one with a file on disk decides. Each is appended to the
    // path unchanged, so the dot has to be part of it.
    std::vector<std::string> extensions;
    Resources::Loader load;
};

struct State
{
    std::filesystem::path root = TUMBLA_CONTENT_DIR;
    // A Ref here can come back empty once its object is destroyed, so readers test Get() before
    // using it.
    std::unordered_map<std::string, Ref<GameObject>> templates;
    std::unordered_map<std::string, std::shared_ptr<const ConfigAsset>> configs;
    // Keyed by type as well as path, so two asset types can share one path.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const Asset>> assets;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::vector<std::string> loading; // templates being built, to catch one that includes itself
    Resources::ErrorSink sink;
};

// The state is made on first use, so a loader registered during another file's static
// initialisation already finds it built.
State& S()
{
    static State state;
    return state;
}

} // namespace

// The caches are keyed by paths relative to the root, so they are emptied with every change;
// otherwise an old entry would answer for a file of the new folder.
void Resources::SetContentRoot(std::filesystem::path dir)
{
    S().root = std::move(dir);
    UnloadAll();
    LayerTable::RegisterType();
}

const std::filesystem::path& Resources::ContentRoot()
{
    return S().root;
}

// The extension is appended, not swapped in, so a dot in the name survives: "Maps/level.1" with
// ".json" gives "Maps/level.1.json". The path is not checked here; the loads call IsValidPath
// first.
std::filesystem::path Resources::FileOf(std::string_view path, std::string_view extension)
{
    std::string relative(path);
    relative += extension;
    return S().root / std::filesystem::path(relative);
}

// A cached path is answered without touching the disk. Otherwise a file is enough, so true does
// not promise that the template can be built.
bool Resources::TemplateExists(std::string_view path)
{
    if (S().templates.contains(std::string(path)))
        return true;
    std::string error;
    std::error_code ec;
    return IsValidPath(path, error) && std::filesystem::is_regular_file(FileOf(path, ".json"), ec);
}

bool Resources::IsValidPath(std::string_view path, std::string& error)
{
    bool ok = !path.empty() && path.front() != '/' && path.find('\\') == std::string_view::npos &&
              path.find('\0') == std::string_view::npos;
    // The bound is <= so that a trailing slash is caught: in "A/" the first segment ends at 1,
    // start becomes 2, which equals the size, and the empty last segment is refused. "A/B" ends
    // with start at 4 and stops.
    for (size_t start = 0; ok && start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        // Besides climbing out with "..", a "." segment would give one file two spellings, and so
        // two cache entries.
        ok = !segment.empty() && segment != "." && segment != "..";
        start = end + 1;
    }
    if (!ok)
        error =
            "'" + std::string(path) + "' is not a resource path (names separated by '/', inside the content folder)";
    return ok;
}

// `out` is written only on success; on failure the caller's string is left as it was.
bool Resources::ReadText(const std::filesystem::path& file, std::string& out, std::string& error)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no file " + file.string();
        return false;
    }
    // One read into a string sized from the file: a scene is read again on every load.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so its position is the size in bytes; a failed open or a
    // failed tell both end as a negative size.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        error = "cannot read " + file.string();
        return false;
    }
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), size);
    // Drops the unread zero bytes if the file became shorter after it was measured.
    text.resize(static_cast<size_t>(in.gcount()));
    // A file that grew meanwhile is read to its end.
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Only badbit counts: a read that came up short also sets failbit, and that case is already
    // handled above.
    if (in.bad()) {
        error = "cannot read " + file.string();
        return false;
    }
    out = std::move(text);
    return true;
}

GameObject* Resources::LoadTemplate(std::string_view path, std::string& error)
{
    if (!IsValidPath(path, error))
        return nullptr;
    State& s = S();
    const std::string key(path);
    if (auto it = s.templates.find(key); it != s.templates.end()) {
        if (GameObject* root = it->second.Get())
            return root;
        // The object was destroyed since it was cached, so the entry goes and the template is
        // built again from its file.
        s.templates.erase(it);
    }
    // If A includes B and B includes A, `loading` holds A and B when A is asked for again, and
    // that request is refused instead of recursing without end. This comes after the cache lookup,
    // so a root already stored by the callback below is returned instead.
    if (std::find(s.loading.begin(), s.loading.end(), key) != s.loading.end()) {
        error = "template '" + key + "' includes itself";
        return nullptr;
    }
    std::string text;
    if (!ReadText(FileOf(path, ".json"), text, error)) {
        error = "missing template '" + key + "' (" + error + ")";
        return nullptr;
    }
    ContentErrors errors;
    s.loading.push_back(key);
    GameObject* root =
        TemplateLoader::Load(text, key, errors, [&](GameObject& built) { s.templates[key] = Ref<GameObject>(&built); });
    s.loading.erase(std::find(s.loading.begin(), s.loading.end(), key));
    // Reported even when a root came back, as the build goes on without its broken pieces.
    Report(errors);
    if (!root)
        error = "template '" + key + "' could not be read";
    return root;
}

// Callers asking for the same path share one const instance until the cache is emptied.
std::shared_ptr<const ConfigAsset> Resources::LoadConfig(std::string_view path, std::string& error)
{
    if (!IsValidPath(path, error))
        return nullptr;
    State& s = S();
    const std::string key(path);
    if (auto it = s.configs.find(key); it != s.configs.end())
        return it->second;
    std::string text;
    if (!ReadText(FileOf(path, ".json"), text, error)) {
        error = "missing configuration '" + key + "' (" + error + ")";
        return nullptr;
    }
    nlohmann::json doc;
    if (!JsonReader::Parse(text, doc, error)) {
        error = "configuration '" + key + "': " + error;
        return nullptr;
    }
    const nlohmann::json* type = doc.is_object() && doc.contains("type") ? &doc["type"] : nullptr;
    const TypeInfo* info = type && type->is_string() ? TypeRegistry::Find(type->get<std::string>()) : nullptr;
    // The type must be known, creatable as a record, and rooted in ConfigAsset. The last test is
    // what makes the cast from void* below valid.
    if (!info || !info->createRecord || info->recordRoot != std::type_index(typeid(ConfigAsset))) {
        error = "configuration '" + key + "': " +
                (type && type->is_string() ? "unknown configuration type '" + type->get<std::string>() + "'"
                                           : "expected {\"type\": \"ClassName\", \"fields\": {...}}");
        return nullptr;
    }
    std::shared_ptr<void> record = info->createRecord();
    // Shares ownership with `record` but points at its ConfigAsset part, so the whole derived
    // object is freed with the last user. toRecordRoot does the conversion because a void* has
    // lost the type and a base may sit at another address.
    auto config = std::shared_ptr<ConfigAsset>(record, static_cast<ConfigAsset*>(info->toRecordRoot(record.get())));
    config->path = key;
    config->name = TemplateLoader::LastSegment(key);

    // Configurations hold data only: object references have nothing to point at.
    class ConfigContext final : public FieldReadContext
    {
    public:
        GameObject* FindObject(std::string_view refPath, std::string& refError) override
        {
            refError = "a configuration cannot refer to object '" + std::string(refPath) + "'";
            return nullptr;
        }
        GameObject* LoadTemplate(std::string_view refPath, std::string& refError) override
        {
            return Resources::LoadTemplate(refPath, refError);
        }
    } ctx;
    ContentErrors errors;
    // Unknown keys, like bad fields below, are collected without stopping, so one mistake does not
    // lose the rest of the configuration.
    for (const auto& [k, v] : doc.items())
        if (k != "type" && k != "fields")
            errors.push_back({key, "", "", "unknown key '" + k + "'"});
    if (auto fields = doc.find("fields"); fields != doc.end()) {
        if (!fields->is_object()) {
            errors.push_back({key, "", "fields", ExpectedGot("an object", *fields)});
        } else {
            for (const auto& [k, v] : fields->items()) {
                const FieldInfo* field = info->FindField(k);
                std::string fieldError = field ? "" : "unknown field";
                if (field)
                    field->read(record.get(), v, ctx, fieldError);
                if (!fieldError.empty())
                    errors.push_back({key, "", info->name + "." + k, fieldError});
            }
        }
    }
    Report(errors);
    // Stored even when errors were reported, so later calls return the same object without telling
    // them again.
    s.configs[key] = config;
    return config;
}

std::shared_ptr<const Asset> Resources::LoadAsset(std::type_index type, std::string_view path, std::string& error)
{
    if (!IsValidPath(path, error))
        return nullptr;
    State& s = S();
    const std::string key(path);
    if (auto it = s.assets.find({type, key}); it != s.assets.end())
        return it->second;
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        error = "no loader is registered for the asset type of '" + key + "'";
        return nullptr;
    }
    for (const std::string& extension : loader->second.extensions) {
        const std::filesystem::path file = FileOf(path, extension);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            continue;
        std::shared_ptr<Asset> asset = loader->second.load(file, error);
        // A file that exists but fails to load ends the search; the remaining extensions are not
        // tried.
        if (!asset) {
            error = "asset '" + key + "': " + (error.empty() ? "could not be read" : error);
            return nullptr;
        }
        asset->path = key;
        asset->name = TemplateLoader::LastSegment(key);
        s.assets[{type, key}] = asset;
        return asset;
    }
    // Names each extension looked for: ".png" and ".jpg" give "no .png, .jpg file".
    std::string tried;
    for (const std::string& extension : loader->second.extensions)
        tried += (tried.empty() ? "" : ", ") + extension;
    error = "missing asset '" + key + "' (no " + tried + " file)";
    return nullptr;
}

namespace {

// Strings of a content document that may name a resource: not object names (no '/'), not
// object references (an object path is no resource); template paths are returned apart.
void CollectPaths(const nlohmann::json& node, std::set<std::string>& assets, std::set<std::string>& templates)
{
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            // Skips the whole value under "ref", whatever its shape.
            if (key == "ref")
                continue;
            if ((key == "template" || key == "asset") && value.is_string())
                templates.insert(value.get<std::string>());
            else
                CollectPaths(value, assets, templates);
        }
    } else if (node.is_array()) {
        for (const auto& value : node)
            CollectPaths(value, assets, templates);
    } else if (node.is_string()) {
        const std::string& text = node.get_ref<const std::string&>();
        if (text.find('/') != std::string::npos && text.size() < 256)
            assets.insert(text);
    }
}

} // namespace

void Resources::Prefetch(const nlohmann::json& doc)
{
    State& s = S();
    std::set<std::string> assets;
    std::set<std::string> templates;
    CollectPaths(doc, assets, templates);
    // The loop below replaces `templates` level by level, while only the templates named by the
    // document itself are built at the end.
    const std::set<std::string> named = templates;
    // Templates named by the document, and those they name, a few levels down: their files are
    // read here for the assets they name.
    std::set<std::string> visited;
    // Level 0 is the document's own templates, so files are read at most three inclusions below
    // those.
    for (int level = 0; level < 4 && !templates.empty(); ++level) {
        std::set<std::string> next;
        for (const std::string& path : templates) {
            std::string error;
            std::string text;
            nlohmann::json templateDoc;
            // Marked as visited before anything can fail, so a broken path is tried once, and
            // templates that name each other do not go round again.
            if (!visited.insert(path).second || !IsValidPath(path, error) ||
                !ReadText(FileOf(path, ".json"), text, error) || !JsonReader::Parse(text, templateDoc, error))
                continue;
            CollectPaths(templateDoc, assets, next);
        }
        templates = std::move(next);
    }
    // Any problem and everything loaded here goes again, for the loads that need those assets
    // to tell of it in their turn.
    LoadQuietly([&] {
        for (const std::string& path : assets) {
            std::string error;
            if (!IsValidPath(path, error))
                continue;
            // A string does not say which asset type it means, so each loader with a matching file
            // gets it. A loader must not register another one meanwhile, as that could rehash the
            // map being walked.
            for (const auto& [type, entry] : s.loaders) {
                std::error_code ec;
                const bool present =
                    std::any_of(entry.extensions.begin(), entry.extensions.end(), [&](const std::string& extension) {
                        return std::filesystem::is_regular_file(FileOf(path, extension), ec);
                    });
                if (present)
                    LoadAsset(type, path, error);
            }
        }
        // A null from LoadAsset is not counted here; undoing depends on what reached the sink or
        // the held log.
        return true;
    });
    // The templates the document names are built too (as templates: outside every scene, never
    // awake), unless one tells of a problem: then every template built here goes again.
    LoadQuietly([&] {
        bool built = true;
        for (const std::string& path : named) {
            std::string error;
            // A path without a file is passed over quietly; the load that really needs it will
            // tell.
            if (!s.templates.contains(path) && TemplateExists(path) && !LoadTemplate(path, error))
                built = false;
        }
        return built;
    });
}

// Runs `load` with reports and log output held back. Returns true and keeps the results if nothing
// was told, otherwise returns false and removes what was added.
bool Resources::LoadQuietly(const std::function<bool()>& load)
{
    State& s = S();
    std::set<std::string> known;
    for (const auto& entry : s.templates)
        known.insert(entry.first);
    // Copying these maps copies shared pointers, not content. For templates the names suffice,
    // since new ones are destroyed one by one.
    const auto configs = s.configs;
    const auto assets = s.assets;
    bool reported = false;
    ErrorSink previous = std::move(s.sink);
    // Refers to a local variable, so the previous sink has to be back before this function
    // returns.
    s.sink = [&reported](const ContentErrors&) { reported = true; };
    {
        LogHold hold;
        // The sink may set `reported` while load() runs; the right side of |= is evaluated first,
        // so that value is kept.
        reported |= !load();
        // Asked while the hold is still alive, before its scope ends.
        reported |= hold.HeldAny();
    }
    s.sink = std::move(previous);
    if (!reported)
        return true;
    s.configs = configs;
    s.assets = assets;
    for (auto it = s.templates.begin(); it != s.templates.end();) {
        if (known.contains(it->first)) {
            ++it;
            continue;
        }
        if (GameObject* root = it->second.Get())
            Runtime::Current().DestroyImmediate(*root);
        it = s.templates.erase(it);
    }
    return false;
}

// Registering a type again replaces its extensions and loader; assets already cached stay.
void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader)
{
    S().loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

std::optional<Resources::FileKind> Resources::AssetKindOf(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    std::optional<FileKind> best;
    for (const auto& [type, entry] : S().loaders) {
        for (const std::string& extension : entry.extensions) {
            // The name must be longer than the extension, so a file called just ".png" does not
            // match.
            const bool matches = name.size() > extension.size() &&
                                 name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
            // The longest match wins, whatever the map's order: with ".png" and ".sheet.png"
            // registered, "hero.sheet.png" takes the second.
            if (matches && (!best || extension.size() > best->extension.size()))
                best = FileKind{type, extension};
        }
    }
    // Plain ".json" is also the extension of templates and configurations, so it cannot identify
    // an asset; a longer one ending in ".json" still can.
    if (best && best->extension == ".json")
        return std::nullopt;
    return best;
}

// Searches the cached templates one by one and matches roots only: a child of a template, or an
// object that is no template, gives an empty string.
std::string Resources::PathOf(const GameObject* templateRoot)
{
    if (!templateRoot)
        return {};
    for (const auto& [path, root] : S().templates)
        if (root.Get() == templateRoot)
            return path;
    return {};
}

// Registered loaders, the sink and the content root stay. Configurations and assets still held by
// a caller live on until released.
void Resources::UnloadAll()
{
    State& s = S();
    s.templates.clear();
    s.configs.clear();
    s.assets.clear();
}

// An empty sink sends later reports to the log again.
void Resources::SetErrorSink(ErrorSink sink)
{
    S().sink = std::move(sink);
}

void Resources::Report(const ContentErrors& errors)
{
    if (errors.empty())
        return;
    if (S().sink)
        S().sink(errors);
    else
        LogContentErrors(errors);
}

void Resources::ReportLoadFailure(std::string_view path, const std::string& error)
{
    Debug::LogErrorf("Resources.Load('{}'): {}", path, error);
}

} // namespace engine
