/*
 * Sends vibration requests through the controller and the two vibration classes into a recording
 * service, then compares the recorded pulses. Two things decide the outcome: the on/off switch,
 * which the controller loads from the saved data, and the API level in the operating system
 * string, which selects the form of the pulse. Service, system string and the initialized flag are
 * static, so the fixture puts them back after a test.
 */
#include "game/core/Vibration.h"
#include "game/core/TumblaData.h"
#include "game/core/TumblaVibration.h"
#include "game/core/VibrationController.h"

#include "platform/haptics/RecordingVibratorService.h"

#include "support/HeadlessApp.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Application.h"

#include <gtest/gtest.h>

using platform::RecordingVibratorService;
using Pulse = RecordingVibratorService::Pulse;

namespace {
class VibrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::PlayerPrefs::SetStore(nullptr);
        platform::VibratorService::SetCurrent(vibrator);
        // Makes the next use initialise again; otherwise the API level found by an earlier test
        // would still apply.
        Tumbla::Vibration::initialized = false;
    }
    void TearDown() override
    {
        engine::SystemInfo::operatingSystemOverride.clear();
        platform::VibratorService::SetCurrent(nullptr);
        Tumbla::Vibration::initialized = false;
    }

    // Sets the system string before the controller wakes. The three lengths differ, so a recorded
    // pulse shows which call produced it.
    VibrationController& SpawnController(const char* os)
    {
        engine::SystemInfo::operatingSystemOverride = os;
        auto& controller = app.Spawn<VibrationController>("Vibration");
        controller.superShortVibration = 10;
        controller.shortVibration = 30;
        controller.longVibration = 90;
        return controller;
    }

    std::shared_ptr<RecordingVibratorService> vibrator = std::make_shared<RecordingVibratorService>();
    testing_support::HeadlessApp app;
};

constexpr const char* kAndroid13 = "Android OS 13 / API-33 (TQ3A.230805.001/10316531)";
constexpr const char* kAndroid7 = "Android OS 7.1 / API-25 (NMF26X)";
} // namespace

TEST_F(VibrationTest, PulseFormFollowsTheApiLevel)
{
    SpawnController(kAndroid13);
    VibrationController::VibrateShort();
    VibrationController::VibrateSuperShort();
    VibrationController::VibrateLong(); // silent on purpose
    // Two pulses for three calls, in call order. The last field is true at API 33 and false at API
    // 25 below.
    EXPECT_EQ(vibrator->pulses, (std::vector<Pulse>{{30, -1, true}, {10, -1, true}}));

    vibrator->pulses.clear();
    // Needed before switching the system string, or the level read for Android 13 would stay in
    // force.
    Tumbla::Vibration::initialized = false;
    engine::SystemInfo::operatingSystemOverride = kAndroid7;
    Tumbla::Vibration::VibrateAndroid(12);
    EXPECT_EQ(vibrator->pulses, (std::vector<Pulse>{{12, -1, false}}));
}

TEST_F(VibrationTest, SwitchedOffInTheSettingsStoresZeroAndStaysSilentUntilOn)
{
    SpawnController(kAndroid13);
    Tumbla::Data::SetVibrateStatus(0);
    // Saving the setting does not reach a running controller by itself; this call makes it read
    // the stored value again.
    VibrationController::UpdateVibrateStatus();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("WM_VIBRATE", -1), 0);
    EXPECT_FALSE(VibrationController::VibrateState());
    VibrationController::VibrateShort();
    VibrationController::VibrateSuperShort();
    EXPECT_TRUE(vibrator->pulses.empty());

    Tumbla::Data::SetVibrateStatus(1);
    VibrationController::UpdateVibrateStatus();
    VibrationController::VibrateShort();
    EXPECT_EQ(vibrator->pulses.size(), 1u);
}

TEST_F(VibrationTest, StoredSwitchIsReadWhenTheControllerWakes)
{
    // Stored before the controller is spawned, because the value is picked up on waking.
    Tumbla::Data::SetVibrateStatus(0);
    SpawnController(kAndroid13);
    EXPECT_FALSE(VibrationController::VibrateState());
    // Flips the switch from off to on, while the two calls below set it to a fixed state.
    VibrationController::OnOffVibrate();
    EXPECT_TRUE(VibrationController::VibrateState());
    VibrationController::TurnOffVibrate();
    EXPECT_FALSE(VibrationController::VibrateState());
    VibrationController::TurnOnVibrate();
    EXPECT_TRUE(VibrationController::VibrateState());
    EXPECT_EQ(Tumbla::Data::GetVibrateStatus(), 0); // flipping does not store
}

TEST_F(VibrationTest, NothingHappensWithoutAControllerOrAVibrator)
{
    // Without a controller the call does nothing and the state reads as off.
    VibrationController::VibrateShort();
    EXPECT_FALSE(VibrationController::VibrateState());
    SpawnController(kAndroid13);
    platform::VibratorService::SetCurrent(nullptr);
    VibrationController::VibrateShort();
    Vibration::Vibrate(20);
    // The fixture keeps its own pointer to the recorder, so it can still be examined after being
    // detached from the service.
    EXPECT_TRUE(vibrator->pulses.empty());
}

TEST_F(VibrationTest, HivoraVibrationUsesThePlainCallOnEveryApiLevel)
{
    engine::SystemInfo::operatingSystemOverride = kAndroid13;
    Vibration::Vibrate(20);
    // The last field is false even at API 33, where the controller's pulses carry true.
    EXPECT_EQ(vibrator->pulses, (std::vector<Pulse>{{20, -1, false}}));
}
