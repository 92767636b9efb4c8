#pragma once

namespace engine {

// Registers the audio components with the type registry and teaches Resources to load
// AudioClip from .wav files ("Sounds/Break" is <content>/Sounds/Break.wav).
void RegisterAudioTypes();

} // namespace engine
