/*
 * Decides whether a requested pulse reaches the vibrator. Static calls find the live controller
 * through a shared handle, pick its authored length and go through Pulse, which tests the switch.
 * The switch is a copy of the stored setting, so the two can differ until UpdateVibrateStatus
 * reads it again.
 */
#include "game/core/VibrationController.h"

#include "game/core/TumblaData.h"
#include "game/core/TumblaVibration.h"

void VibrationController::Awake()
{
    vibrationController = this;
    Tumbla::Vibration::Init();
    _vibrateState = Tumbla::Data::GetVibrateStatus() == 1;
}

void VibrationController::OnDestroy()
{
    // If a newer controller has already taken the handle, destroying the old one must leave it
    // alone.
    if (vibrationController.Get() == this)
        vibrationController = nullptr;
}

void VibrationController::Pulse(int milliseconds) const
{
    // The one place where the switch is tested, so a new pulse length should also go through here.
    if (_vibrateState)
        Tumbla::Vibration::VibrateAndroid(milliseconds);
}

void VibrationController::VibrateSuperShort()
{
    if (vibrationController)
        vibrationController->Pulse(vibrationController->superShortVibration);
}

void VibrationController::VibrateShort()
{
    if (vibrationController)
        vibrationController->Pulse(vibrationController->shortVibration);
}

void VibrationController::VibrateLong()
{
    // Deliberately silent: a long pulse felt like a fault on the phones we tried; only the
    // short ones play. longVibration stays authored for the day that changes.
}

void VibrationController::TurnOnVibrate()
{
    if (vibrationController)
        vibrationController->_vibrateState = true;
}

void VibrationController::TurnOffVibrate()
{
    if (vibrationController)
        vibrationController->_vibrateState = false;
}

void VibrationController::OnOffVibrate()
{
    // Flips the copy in memory, not the stored value, so a later UpdateVibrateStatus can undo it.
    if (vibrationController)
        vibrationController->_vibrateState = !vibrationController->_vibrateState;
}

void VibrationController::UpdateVibrateStatus()
{
    if (vibrationController)
        vibrationController->_vibrateState = Tumbla::Data::GetVibrateStatus() == 1;
}

bool VibrationController::VibrateState()
{
    // With no live controller the answer is false, whatever is stored.
    return vibrationController && vibrationController->_vibrateState;
}
