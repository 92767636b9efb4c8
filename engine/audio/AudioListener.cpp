/*
 * Forwards the static volume and pause calls to the current runtime's audio system, limiting a new
 * volume to 0..1 on the way.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

float AudioListener::volume()
{
    return AudioSystem::Current().listenerVolume();
}
void AudioListener::SetVolume(float value)
{
    AudioSystem::Current().SetListenerVolume(std::clamp(value, 0.0f, 1.0f));
}
bool AudioListener::pause()
{
    return AudioSystem::Current().listenerPaused();
}
void AudioListener::SetPause(bool value)
{
    AudioSystem::Current().SetListenerPaused(value);
}

} // namespace engine
