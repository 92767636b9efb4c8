#include "engine/content/TemplateLoader.h"

#include "engine/content/JsonReader.h"
#include "engine/content/ObjectTreeBuilder.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/FieldTraits.h"

namespace engine {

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
    ObjectTreeBuilder builder(ObjectTreeBuilder::Target::Template, ObjectTreeBuilder::Paths::FromTemplateRoot, file,
                              errors);
    GameObject* root = builder.Build(doc, nullptr, LastSegment(file));
    if (root && built)
        built(*root);
    builder.ReadFields();
    return root;
}

std::string TemplateLoader::LastSegment(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace engine
