#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/content/AssetRef.h"
#include "engine/reflect/FieldTraits.h"

// One named sound of the Hivora catalogue: its clip (may be absent) and playback volume. In a
// file: {"Clip": "Sounds/Hivora/BeeHit", "Volume": 0.8}.
struct SoundInfor
{
    engine::AssetRef<engine::AudioClip> Clip;
    float Volume = 1.0f;
};

namespace engine {

template <> struct FieldTraits<SoundInfor>
{
    static std::string TypeName() { return "SoundInfor"; }
    static bool FromJson(const nlohmann::json& j, SoundInfor& out, FieldReadContext& ctx, std::string& error);
    static nlohmann::json ToJson(const SoundInfor& v, FieldWriteContext& ctx);
    static void Copy(const SoundInfor& src, SoundInfor& dst, const CloneContext&) { dst = src; }
};

} // namespace engine
