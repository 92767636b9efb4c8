/*
 * Turns a material's JSON file into a Material, checking each field before it is used. A failure
 * at any step returns null and leaves the reason in `error`, prefixed with the field's name when
 * one field is at fault. Colour conversion needs a read context, so a stub that refuses object and
 * template lookups is passed in.
 */
#include "engine/render/Material.h"

#include "engine/content/Resources.h"
#include "engine/reflect/FieldTraits.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
// A material file names no objects and no templates.
class NoObjects final : public FieldReadContext
{
public:
    GameObject* FindObject(std::string_view, std::string& error) override
    {
        error = "a material cannot refer to objects";
        return nullptr;
    }
    GameObject* LoadTemplate(std::string_view, std::string& error) override
    {
        error = "a material cannot refer to templates";
        return nullptr;
    }
};
} // namespace

std::shared_ptr<Material> Material::ReadFile(const std::filesystem::path& file, std::string& error)
{
    std::string text;
    if (!Resources::ReadText(file, text, error))
        return nullptr;
    // Exceptions are off, so malformed text gives a discarded value, which fails the object test
    // below too.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        error = j.is_discarded() ? "not valid JSON" : ExpectedGot("an object", j);
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    NoObjects ctx;
    if (j.contains("color") && !FieldTraits<Color>::FromJson(j["color"], material->color, ctx, error)) {
        error = "color: " + error;
        return nullptr;
    }
    // An explicit null counts as no texture, the same as a missing key.
    if (j.contains("texture") && !j["texture"].is_null()) {
        if (!j["texture"].is_string()) {
            error = "texture: " + ExpectedGot("a picture path", j["texture"]);
            return nullptr;
        }
        std::string why;
        auto texture = Resources::TryLoad<Texture>(j["texture"].get<std::string>(), why);
        if (!texture) {
            error = "texture: " + why;
            return nullptr;
        }
        material->mainTexture = std::const_pointer_cast<Texture>(std::move(texture));
    }
    return material;
}

} // namespace engine
