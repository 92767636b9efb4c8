#include "engine/audio/DriverOutputCapture.h"
#include "engine/audio/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

using namespace engine;

// What native code writes straight to the stderr descriptor is held back and handed over.
TEST(DriverOutputCapture, HoldsBackWhatDriversPrint)
{
    ::testing::internal::CaptureStderr();
    std::vector<std::string> lines;
    {
        DriverOutputCapture capture;
        std::fprintf(stderr, "ALSA lib pcm.c: Unknown PCM default\n");
        const char raw[] = "\nJACK: cannot connect\n";
        EXPECT_EQ(::write(STDERR_FILENO, raw, sizeof(raw) - 1), static_cast<ssize_t>(sizeof(raw) - 1));
        lines = capture.Finish();
    }
    std::fprintf(stderr, "after\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"ALSA lib pcm.c: Unknown PCM default", "JACK: cannot connect"}));
}

// On a machine without a sound device the drivers' complaints become part of one message;
// nothing of theirs reaches the terminal. Where a device exists, it simply opens.
TEST(SdlAudioDevice, AMissingDeviceIsOneQuietMessage)
{
    ::testing::internal::CaptureStderr();
    std::string error;
    auto device = SdlAudioDevice::Open(error);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    if (device)
        GTEST_SKIP() << "this machine has a sound device";
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}
