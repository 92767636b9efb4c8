#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

#include <memory>
#include <string>

namespace engine {

// The sound card, through SDL's audio subsystem: float stereo at the card's preferred rate,
// mixed by an AudioMixer on SDL's audio thread.
class SdlAudioDevice final : public AudioDevice
{
public:
    // Null with `error` filled when SDL has no usable output (no card, no driver, a headless
    // machine). What the sound drivers print meanwhile is summed up in `error`, not shown.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Submit(std::vector<AudioVoice> voices) override { mMixer->Submit(std::move(voices)); }
    bool IsAudible() const override { return true; }

private:
    explicit SdlAudioDevice(bool ownsSubsystem);
    static std::unique_ptr<SdlAudioDevice> OpenQuietly(std::string& error);
    static void Callback(void* userdata, uint8_t* stream, int length);

    uint32_t mDevice = 0;
    std::unique_ptr<AudioMixer> mMixer;
    bool mOwnsSubsystem;
};

} // namespace engine
