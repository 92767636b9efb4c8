/*
 * Prints to stderr through stdio and through the raw descriptor while a capture is active, then
 * checks that the lines come back from Finish and that later output flows normally.
 */
#include "engine/services/DriverOutputCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace engine;

// What native code writes straight to the stderr descriptor is held back and handed over.
TEST(DriverOutputCapture, HoldsBackWhatDriversPrint)
{
    ::testing::internal::CaptureStderr();
    // Started before the inner capture, so anything that slips past that one shows up here.
    std::vector<std::string> lines;
    {
        DriverOutputCapture capture;
        std::fprintf(stderr, "ALSA lib pcm.c: Unknown PCM default\n");
        // The leading newline must not yield an empty entry in lines.
        const char raw[] = "\nJACK: cannot connect\n";
        EXPECT_EQ(::write(STDERR_FILENO, raw, sizeof(raw) - 1), static_cast<ssize_t>(sizeof(raw) - 1));
        lines = capture.Finish();
    }
    std::fprintf(stderr, "after\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"ALSA lib pcm.c: Unknown PCM default", "JACK: cannot connect"}));
}
