/*
 * Feeds hand-made clips to an AudioMixer and checks the samples it renders. Each test submits the
 * list of voices that should be heard, then renders a few frames and compares them with sums
 * worked out by hand. Low sample rates keep those sums short. Submit replaces the earlier list,
 * and a voice's id links it to the one submitted before.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioVoice;

namespace {

// Samples are interleaved, so the length passed to Create is the count per channel: four values in
// two channels make two frames. The sample count should be a multiple of channels.
std::shared_ptr<AudioClip> Clip(std::vector<float> samples, int channels, int frequency)
{
    auto clip = AudioClip::Create("Clip", static_cast<int>(samples.size()) / channels, channels, frequency);
    clip->SetData(samples, 0);
    return clip;
}

// Position is in seconds. The closing true sets advancing, which the held-voice test clears.
AudioVoice Voice(uint64_t id, std::shared_ptr<AudioClip> clip, double position = 0.0, float volume = 1.0f,
                 bool loop = false)
{
    return {id, std::move(clip), position, volume, loop, true};
}

std::vector<float> Render(AudioMixer& mixer, int frames)
{
    std::vector<float> out(static_cast<size_t>(frames * mixer.outputChannels()));
    mixer.Render(out.data(), frames);
    return out;
}

// The mono voice adds 0.5 x 0.5 = 0.25 to both sides, while the stereo voice adds 0.1 on the left
// and -0.2 on the right.
TEST(AudioMixer, MonoGoesToBothSidesAndStereoKeepsItsSides)
{
    AudioMixer mixer(8, 2);
    mixer.Submit(
        {Voice(1, Clip({0.5f, 0.5f, 0.5f, 0.5f}, 1, 8), 0.0, 0.5f), Voice(2, Clip({0.1f, -0.2f, 0.1f, -0.2f}, 2, 8))});
    const std::vector<float> out = Render(mixer, 2);
    EXPECT_NEAR(out[0], 0.25f + 0.1f, 1e-6f);
    EXPECT_NEAR(out[1], 0.25f - 0.2f, 1e-6f);
}

// An 8 Hz clip on a 16 Hz output moves half a sample per frame, so every second value lies midway
// between neighbours, such as 0.2 between 0 and 0.4.
TEST(AudioMixer, ResamplesLinearlyToTheOutputRate)
{
    AudioMixer mixer(16, 1);
    mixer.Submit({Voice(1, Clip({0.0f, 0.4f, 0.8f, 0.4f}, 1, 8))});
    const std::vector<float> out = Render(mixer, 6);
    const std::vector<float> expected{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.6f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
}

// Both voices sound for two frames (0.1 + 0.1, 0.2 + 0.2); after that only the looping one is
// left.
TEST(AudioMixer, ClipThatDoesNotLoopFallsSilentAndALoopWraps)
{
    AudioMixer mixer(4, 1);
    auto clip = Clip({0.1f, 0.2f}, 1, 4);
    mixer.Submit({Voice(1, clip), Voice(2, clip, 0.0, 1.0f, /*loop=*/true)});
    const std::vector<float> out = Render(mixer, 5);
    const std::vector<float> expected{0.2f, 0.4f, 0.1f, 0.2f, 0.1f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
}

TEST(AudioMixer, KeepsItsCursorUnlessTheGamePositionIsFarAway)
{
    std::vector<float> ramp(100);
    // Sample i is i / 100 at 100 Hz, so a rendered value reads directly as the position in
    // seconds.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 100.0f;
    auto clip = Clip(ramp, 1, 100);
    AudioMixer mixer(100, 1);
    mixer.Submit({Voice(7, clip)});
    Render(mixer, 10); // the cursor is at 0.10 s
    mixer.Submit({Voice(7, clip, 0.05)});
    EXPECT_NEAR(Render(mixer, 1)[0], 0.10f, 1e-6f) << "a small lag of the game clock must not jump";
    // The cursor is now at 0.11 s, and 0.39 s away is too far to be lag, unlike the 0.05 s before.
    mixer.Submit({Voice(7, clip, 0.5)});
    EXPECT_NEAR(Render(mixer, 1)[0], 0.50f, 1e-6f) << "a seek must be followed";
    mixer.Submit({Voice(8, clip, 0.2)});
    EXPECT_NEAR(Render(mixer, 1)[0], 0.20f, 1e-6f) << "a new voice starts where the game says";
}

TEST(AudioMixer, VoiceThatIsNotAdvancingIsSilentAndHeld)
{
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 100.0f;
    auto clip = Clip(ramp, 1, 100);
    AudioMixer mixer(100, 1);
    AudioVoice held = Voice(1, clip, 0.3);
    held.advancing = false;
    mixer.Submit({held});
    EXPECT_EQ(Render(mixer, 20)[5], 0.0f);
    // A cursor that had run on through the 20 silent frames would be at 0.50 s.
    mixer.Submit({Voice(1, clip, 0.3)});
    EXPECT_NEAR(Render(mixer, 1)[0], 0.30f, 1e-6f);
}

// The sums of 1.8 and -1.8 are cut to the range -1 to 1. The voice without a clip is left out of
// the count.
TEST(AudioMixer, LoudSumsAreClamped)
{
    AudioMixer mixer(8, 1);
    auto loud = Clip({0.9f, -0.9f}, 1, 8);
    mixer.Submit({Voice(1, loud), Voice(2, loud), Voice(3, nullptr)});
    const std::vector<float> out = Render(mixer, 2);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -1.0f);
    EXPECT_EQ(mixer.VoiceCount(), 2);
}

} // namespace
