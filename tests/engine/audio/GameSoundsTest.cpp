/*
 * Checks the game's own sound files on disk instead of the code that plays them. Each named WAV
 * must load without error or warning, last about as long as expected, and be neither nearly silent
 * nor close to full level. The sounds meant to loop must also join end to start without an audible
 * jump.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// Uses EXPECT because gtest's ASSERT macros only work in functions that return void. After a
// failed load the clip may be null, so callers check it before use.
std::shared_ptr<engine::AudioClip> LoadSound(const std::string& name)
{
    const auto result = engine::WavFile::Load(std::filesystem::path(TUMBLA_CONTENT_DIR) / "Sounds" / (name + ".wav"));
    EXPECT_TRUE(result) << result.error;
    EXPECT_TRUE(result.warning.empty()) << result.warning;
    return result.clip;
}

// A sound added to the game needs a row here with its length bounds in seconds. The loop stops at
// the first missing file, but a wrong length or level is only noted, so one run can report several
// of those.
TEST(GameSounds, EverySoundTheGameNamesIsThereWithASensibleLength)
{
    const struct
    {
        const char* name;
        float minSeconds;
        float maxSeconds;
    } sounds[] = {
        {"UI", 0.02f, 0.3f},         {"Draw", 0.9f, 1.1f},         {"Break", 0.2f, 1.0f},
        {"Laugh_Ally", 0.3f, 1.5f},  {"Laugh_Evil", 0.3f, 1.5f},   {"Fuse", 0.5f, 2.0f},
        {"Bomb", 0.5f, 2.0f},        {"Emote", 0.05f, 0.5f},       {"Idle", 0.2f, 1.0f},
        {"Win", 1.3f, 1.7f},         {"Lose", 1.0f, 1.4f},         {"Unlock", 0.3f, 1.5f},
        {"BeeBuzz", 0.5f, 2.0f},     {"PetHit", 0.1f, 0.6f},       {"Star", 0.2f, 1.0f},
        {"Coin", 0.1f, 0.6f},        {"ButtonClick", 0.02f, 0.3f}, {"Music_Home", 8.0f, 12.0f},
        {"Music_Game", 8.0f, 12.0f},
    };
    for (const auto& s : sounds) {
        auto clip = LoadSound(s.name);
        ASSERT_TRUE(clip) << s.name;
        EXPECT_GE(clip->length(), s.minSeconds) << s.name;
        EXPECT_LE(clip->length(), s.maxSeconds) << s.name;
        float peak = 0.0f;
        // The absolute value is taken so that a strong negative swing counts as much as a positive
        // one.
        for (float v : clip->data())
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.2f) << s.name << " is (nearly) silent";
        EXPECT_LT(peak, 0.95f) << s.name << " leaves no headroom for mixing";
    }
}

TEST(GameSounds, LoopsJoinWithoutAClick)
{
    for (const char* name : {"Draw", "Fuse", "BeeBuzz", "Music_Home", "Music_Game"}) {
        auto clip = LoadSound(name);
        ASSERT_TRUE(clip) << name;
        const std::vector<float>& d = clip->data();
        // The jump from the last sample back to the first must be no worse than the jumps the
        // sound makes anywhere else.
        std::vector<float> steps;
        for (size_t i = 1; i < d.size(); ++i)
            steps.push_back(std::fabs(d[i] - d[i - 1]));
        // Sorting lets the seam be compared with nearly the largest step while the top thousandth
        // is ignored, so a few sharp jumps inside a sound cannot excuse a bad seam. With 8000
        // steps the limit is entry 7992. Multiplying before dividing keeps the integer index
        // exact.
        std::sort(steps.begin(), steps.end());
        const float seam = std::fabs(d.front() - d.back());
        EXPECT_LE(seam, steps[steps.size() * 999 / 1000] + 1e-4f) << name;
    }
}

} // namespace
