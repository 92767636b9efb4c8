/*
 * Connects the animation classes to reflection and asset loading: the enum and the authored fields
 * get their registered names, and both JSON asset kinds share one loader template that reads the
 * text, parses it and hands the result to the type's own FromJson.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Resources.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

template <typename T> std::shared_ptr<T> LoadJsonAsset(const std::filesystem::path& file, std::string& error)
{
    std::string text;
    if (!Resources::ReadText(file, text, error))
        return nullptr;
    // With exceptions turned off, a syntax error gives a discarded value, which the check below
    // turns into a null result.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return nullptr;
    }
    std::shared_ptr<T> asset = T::FromJson(j, error);
    if (!asset)
        error = file.string() + ": " + error;
    return asset;
}

} // namespace

void RegisterAnimationTypes()
{
    TypeRegistry::RegisterEnum<AnimatorUpdateMode>(
        "AnimatorUpdateMode",
        {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    TypeRegistry::Register<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode);
    Resources::RegisterLoader<AnimationClip>({".anim.json"}, &LoadJsonAsset<AnimationClip>);
    Resources::RegisterLoader<AnimatorController>({".controller.json"}, &LoadJsonAsset<AnimatorController>);
}

} // namespace engine
