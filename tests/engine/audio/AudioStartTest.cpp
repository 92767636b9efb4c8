#include "engine/audio/SdlAudioDevice.h"

#include <gtest/gtest.h>

using namespace engine;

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
