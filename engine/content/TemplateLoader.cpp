/*
 * Turns template text into a tree of template objects. The text is parsed, checked for its shape,
 * a current runtime and its size, then built in two passes: all objects first, field values after.
 * A field can therefore refer to an object that stands later in the file.
 */
#include "engine/content/TemplateLoader.h"

#include "engine/content/JsonReader.h"
#include "engine/content/ObjectTreeBuilder.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/FieldTraits.h"

#include <vector>

namespace engine {

namespace {

// The objects the text describes itself (a template instance counts one), up to just past `limit`.
size_t CountObjects(const nlohmann::json& root, size_t limit)
{
    size_t n = 0;
    std::vector<const nlohmann::json*> stack{&root};
    // Stopping at limit + 1 is enough to tell that the cap is passed: with a limit of 200000 the
    // walk ends at 200001. The explicit stack keeps deep nesting off the call stack.
    while (!stack.empty() && n <= limit) {
        const nlohmann::json* node = stack.back();
        stack.pop_back();
        ++n;
        if (!node->is_object())
            continue;
        if (auto it = node->find("children"); it != node->end() && it->is_array())
            for (const auto& child : *it)
                stack.push_back(&child);
    }
    return n;
}

} // namespace

GameObject* TemplateLoader::Load(std::string_view text, const std::string& file, ContentErrors& errors,
                                 const std::function<void(GameObject&)>& built)
{
    nlohmann::json doc;
    std::string error;
    if (!JsonReader::Parse(text, doc, error)) {
        errors.push_back({file, "", "", error});
        return nullptr;
    }
    return Build(doc, file, errors, built);
}

GameObject* TemplateLoader::Build(const nlohmann::json& doc, const std::string& file, ContentErrors& errors,
                                  const std::function<void(GameObject&)>& built)
{
    if (!doc.is_object()) {
        errors.push_back({file, "", "", ExpectedGot("a template object", doc)});
        return nullptr;
    }
    if (!Runtime::HasCurrent()) {
        errors.push_back({file, "", "", "templates need a running runtime"});
        return nullptr;
    }
    // Refuses an oversized text before any object is made; copied templates count one each here,
    // so the builder needs its own limit too.
    if (CountObjects(doc, kMaxObjects) > kMaxObjects) {
        errors.push_back({file, "", "", "more than " + std::to_string(kMaxObjects) + " objects; not loaded"});
        return nullptr;
    }
    ObjectTreeBuilder builder(ObjectTreeBuilder::Target::Template, ObjectTreeBuilder::Paths::FromTemplateRoot, file,
                              errors);
    builder.LimitObjects(kMaxObjects);
    GameObject* root = builder.Build(doc, nullptr, LastSegment(file));
    // Past the cap through the templates it copies in.
    if (builder.overLimit()) {
        if (root)
            Runtime::Current().DestroyImmediate(*root);
        return nullptr;
    }
    // Runs after the limit check, so the callback never receives a root that is about to be
    // destroyed.
    if (root && built)
        built(*root);
    builder.ReadFields();
    return root;
}

std::string TemplateLoader::LastSegment(std::string_view path)
{
    // A path without a slash is returned whole; one ending in a slash gives an empty name.
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace engine
