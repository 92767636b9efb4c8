/*
 * Reads and writes a SoundInfor as a JSON object; a failed read names the field that broke and
 * leaves the target as it was.
 */
#include "game/hivora/screens/SoundInfor.h"

namespace engine {

bool FieldTraits<SoundInfor>::FromJson(const nlohmann::json& j, SoundInfor& out, FieldReadContext& ctx,
                                       std::string& error)
{
    if (!j.is_object()) {
        error = "expected an object with Clip and Volume";
        return false;
    }
    // Works on a copy of out, so a missing key keeps the current value and a bad Volume does not
    // leave a new Clip behind.
    SoundInfor sound = out;
    if (j.contains("Clip") && !FieldTraits<AssetRef<AudioClip>>::FromJson(j["Clip"], sound.Clip, ctx, error)) {
        error = "Clip: " + error;
        return false;
    }
    if (j.contains("Volume") && !FieldTraits<float>::FromJson(j["Volume"], sound.Volume, ctx, error)) {
        error = "Volume: " + error;
        return false;
    }
    out = std::move(sound);
    return true;
}

nlohmann::json FieldTraits<SoundInfor>::ToJson(const SoundInfor& v, FieldWriteContext& ctx)
{
    return {{"Clip", FieldTraits<AssetRef<AudioClip>>::ToJson(v.Clip, ctx)}, {"Volume", v.Volume}};
}

} // namespace engine
