/*
 * Opens the default sound card through SDL and feeds it from an AudioMixer. Open wraps OpenQuietly
 * to catch what drivers print; after that SDL calls Callback on its own thread whenever it needs
 * more samples, and Callback has the mixer render straight into SDL's buffer.
 */
#include "engine/audio/SdlAudioDevice.h"

#include "engine/services/DriverOutputCapture.h"

#include <SDL.h>
#include <fmt/format.h>

namespace engine {

namespace {
constexpr int kPreferredRate = 44100;
constexpr int kBufferFrames = 1024;
} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error)
{
    DriverOutputCapture driverOutput;
    auto device = OpenQuietly(error);
    const std::vector<std::string> lines = driverOutput.Finish();
    if (!device && !lines.empty())
        error += fmt::format(" (the driver said \"{}\"{})", lines.front(),
                             lines.size() > 1 ? fmt::format(" and {} more lines", lines.size() - 1) : "");
    return device;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::OpenQuietly(std::string& error)
{
    const bool ownsSubsystem = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (ownsSubsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = fmt::format("SDL audio could not start: {}", SDL_GetError());
        return nullptr;
    }
    // Created before the card is opened because SDL needs its address as userdata, and so that its
    // destructor undoes the subsystem start on failure.
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(ownsSubsystem));
    SDL_AudioSpec want{};
    want.freq = kPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // Only the rate may differ from the request, so the mixer and Callback can rely on float
    // samples and two channels.
    device->mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->mDevice == 0) {
        error = fmt::format("no audio output device: {}", SDL_GetError());
        return nullptr;
    }
    // The device starts paused: the callback cannot run before the mixer exists.
    device->mMixer = std::make_unique<AudioMixer>(have.freq, 2);
    SDL_PauseAudioDevice(device->mDevice, 0);
    return device;
}

SdlAudioDevice::SdlAudioDevice(bool ownsSubsystem) : mOwnsSubsystem(ownsSubsystem) {}

SdlAudioDevice::~SdlAudioDevice()
{
    // Closing waits for a running callback to end, so mMixer, destroyed after this body, is no
    // longer in use.
    if (mDevice != 0)
        SDL_CloseAudioDevice(mDevice);
    if (mOwnsSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* userdata, uint8_t* stream, int length)
{
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    // A stereo frame is 8 bytes, so 8192 bytes are 1024 frames.
    const int frames = length / static_cast<int>(sizeof(float) * 2);
    self->mMixer->Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace engine
