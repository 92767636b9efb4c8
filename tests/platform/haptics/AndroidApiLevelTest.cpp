#include "platform/haptics/AndroidApiLevel.h"

#include <gtest/gtest.h>

TEST(AndroidApiLevel, ReadsTheTwoDigitsAfterTheMarker)
{
    const struct
    {
        const char* os;
        int expected;
    } cases[] = {
        {"Android OS 13 / API-33 (TQ3A.230805.001/10316531)", 33},
        {"Android OS 8.0.0 / API-26 (OPR6/4170147)", 26},
        {"Android OS 7.1 / API-25 (NMF26X)", 25},
        {"Android OS 4.4 / API-9", 9},       // a one-digit level at the end of the text
        {"Android OS 15 / API-351 (X)", 35}, // only two characters are read
        {"Android OS 13 / API-", 0},         // marker with nothing after it
        {"Android OS 13 / API-x3", 0},       // garbage after the marker
        {"Android OS 13", 0},                // no marker at all
        {"Linux 6.1.0 x86_64", 0},           // the desktop
        {"iOS 17 API-33", 0},                // a marker outside Android counts for nothing
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::AndroidApiLevel(c.os), c.expected) << c.os;
}
