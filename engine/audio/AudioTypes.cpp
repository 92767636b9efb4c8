/*
 * Connects the audio code to content loading: it registers the two components by name, with the
 * AudioSource fields that can be authored, and a loader that turns .wav files into clips.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Resources.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/services/Log.h"

namespace engine {

void RegisterAudioTypes()
{
    TypeRegistry::Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("useUnscaledTime", &AudioSource::useUnscaledTime);
    TypeRegistry::Register<AudioListener>("AudioListener");
    Resources::RegisterLoader<AudioClip>({".wav"}, [](const std::filesystem::path& file, std::string& error) {
        WavLoadResult result = WavFile::Load(file);
        // WavFile does not log, so a warning about a damaged file is logged here and its clip is
        // still returned; on an error the clip is null.
        if (!result)
            error = result.error;
        else if (!result.warning.empty())
            Debug::LogWarning(result.warning);
        return result.clip;
    });
}

} // namespace engine
