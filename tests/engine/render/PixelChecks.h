/*
 * Compares two colours channel by channel and returns a gtest result, so a failing EXPECT_TRUE
 * prints both colours.
 */
#pragma once

#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gallery {

// Within 0.06 per channel: the painter rounds to bytes and shades meshes.
inline ::testing::AssertionResult Near(const engine::Color& actual, const engine::Color& expected,
                                       float tolerance = 0.06f)
{
    // Alpha is not compared: colours that differ only there pass. A NaN channel makes its
    // comparison false, so it counts as a mismatch.
    const bool ok = std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
                    std::fabs(actual.b - expected.b) <= tolerance;
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ")";
}

} // namespace gallery
