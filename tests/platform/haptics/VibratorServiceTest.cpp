/*
 * Tests the choice of the process-wide vibrator and what its recording and desktop versions make
 * of a pulse. The current service is shared state, so tests that read or replace it hold a guard
 * that restores the desktop one.
 */
#include "platform/haptics/VibratorService.h"
#include "platform/haptics/DesktopVibratorService.h"
#include "platform/haptics/RecordingVibratorService.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>

using platform::RecordingVibratorService;
using platform::VibrationEffect;
using platform::VibratorService;

namespace {
// Puts the default choice back so every test starts from a process that never chose.
struct CurrentVibratorGuard
{
    // Restoring in a destructor also covers a test that leaves early through a failed ASSERT.
    ~CurrentVibratorGuard() { VibratorService::SetCurrent(std::make_shared<platform::DesktopVibratorService>()); }
};
} // namespace

TEST(VibratorService, DefaultsToTheDesktopVibrator)
{
    CurrentVibratorGuard guard;
    ASSERT_NE(VibratorService::Current(), nullptr);
    EXPECT_NE(dynamic_cast<platform::DesktopVibratorService*>(VibratorService::Current()), nullptr);
}

TEST(VibratorService, NullMeansNoVibrator)
{
    CurrentVibratorGuard guard;
    VibratorService::SetCurrent(nullptr);
    EXPECT_EQ(VibratorService::Current(), nullptr);
}

TEST(VibratorService, RecordingKeepsBothCallForms)
{
    RecordingVibratorService recorder;
    recorder.Vibrate(35);
    recorder.Vibrate(VibrationEffect::CreateOneShot(15, VibrationEffect::DEFAULT_AMPLITUDE));
    // The last field tells the effect form from the plain one. Both pulses carry amplitude -1, the
    // first because none was given and the second through DEFAULT_AMPLITUDE.
    EXPECT_EQ(recorder.pulses, (std::vector<RecordingVibratorService::Pulse>{{35, -1, false}, {15, -1, true}}));
}

TEST(DesktopVibratorService, LogsEveryPulseWithOrWithoutAController)
{
    engine::LogCapture log;
    platform::DesktopVibratorService vibrator;
    vibrator.Vibrate(35);
    vibrator.Vibrate(VibrationEffect::CreateOneShot(15, 128));
    // A pulse of zero length is logged like the others, not dropped.
    vibrator.Vibrate(0);
    // At debug level: a stroke pulses every few dots, too often for the console.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "Vibrate: 35 ms"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "Vibrate: 15 ms, amplitude 128"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "Vibrate: 0 ms"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Vibrat"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Vibrat"));
}
