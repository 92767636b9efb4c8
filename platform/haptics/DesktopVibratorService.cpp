/*
 * Turns vibration pulses into game controller rumble through SDL. Both Vibrate forms log the pulse
 * and pass it to Rumble, which asks Controllers for a usable device and scales the strength for
 * its motors. Controllers keeps the subsystem state and one open controller between pulses,
 * looking for another only when that one is detached.
 */
#include "platform/haptics/DesktopVibratorService.h"

#include "engine/services/Log.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

namespace platform {

// Owns SDL's controller subsystem and at most one open controller, and releases both.
struct DesktopVibratorService::Controllers
{
    enum class State { Untried, Ready, Failed };
    State state = State::Untried;
    SDL_GameController* controller = nullptr;

    bool Start()
    {
        // Tried once only: a failure is remembered, so later pulses neither retry nor repeat the
        // warning.
        if (state == State::Untried) {
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
                state = State::Ready;
            } else {
                state = State::Failed;
                engine::Debug::LogWarningf("Vibrator: no game controllers ({}); pulses are only logged",
                                           SDL_GetError());
            }
        }
        return state == State::Ready;
    }

    // The open controller when it is still attached, or the first attached one with rumble.
    SDL_GameController* Find()
    {
        if (controller && SDL_GameControllerGetAttached(controller))
            return controller;
        // The kept controller was unplugged; its handle must be closed before the pointer is
        // reused.
        if (controller) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
        // Refreshes SDL's controller state before the scan, without relying on an event loop to
        // have done so.
        SDL_GameControllerUpdate();
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i))
                continue;
            // Rumble support can only be asked of an open controller, so each candidate is opened,
            // and closed again if it has none.
            SDL_GameController* candidate = SDL_GameControllerOpen(i);
            if (candidate && SDL_GameControllerHasRumble(candidate)) {
                controller = candidate;
                return controller;
            }
            if (candidate)
                SDL_GameControllerClose(candidate);
        }
        return nullptr;
    }

    ~Controllers()
    {
        // The controller is closed before its subsystem quits, and the quit is paired only with a
        // successful start.
        if (controller)
            SDL_GameControllerClose(controller);
        if (state == State::Ready)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
};

DesktopVibratorService::DesktopVibratorService() : mControllers(std::make_unique<Controllers>())
{
    // Starting SDL's controller subsystem takes milliseconds; at launch, not in the first
    // pulse's frame.
    mControllers->Start();
}

// Defined here because deleting Controllers needs its complete type.
DesktopVibratorService::~DesktopVibratorService() = default;

void DesktopVibratorService::Vibrate(long milliseconds)
{
    engine::Debug::LogDebugf("Vibrate: {} ms", milliseconds);
    Rumble(milliseconds, VibrationEffect::DEFAULT_AMPLITUDE);
}

void DesktopVibratorService::Vibrate(const VibrationEffect& effect)
{
    engine::Debug::LogDebugf("Vibrate: {} ms, amplitude {}", effect.milliseconds, effect.amplitude);
    Rumble(effect.milliseconds, effect.amplitude);
}

void DesktopVibratorService::Rumble(long milliseconds, int amplitude)
{
    if (milliseconds <= 0 || !mControllers->Start())
        return;
    SDL_GameController* controller = mControllers->Find();
    if (!controller)
        return;
    // A phone's default strength feels like about three quarters of a controller's full rumble.
    const int strength = amplitude == VibrationEffect::DEFAULT_AMPLITUDE ? 192 : std::clamp(amplitude, 0, 255);
    // Scales 0..255 to the motor's 0..65535: the default 192 gives 49344, and 255 gives 65535.
    const auto motor = static_cast<Uint16>(strength * 0xFFFF / 255);
    // A long can be wider than 32 bits, so the value is capped before the cast to keep it from
    // wrapping.
    const auto duration = static_cast<Uint32>(std::min<long>(milliseconds, std::numeric_limits<Sint32>::max()));
    if (SDL_GameControllerRumble(controller, motor, motor, duration) != 0)
        engine::Debug::LogWarningf("Vibrator: controller rumble failed ({})", SDL_GetError());
}

} // namespace platform
