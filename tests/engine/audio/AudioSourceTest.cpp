/*
 * Checks that an AudioSource follows game time, and what it hands to the output. Tests start or
 * stop a source, run 0.1 s frames, then read the source's own state and the voices that the null
 * device last received. A playing source advances on its first frame, so n frames mean n x 0.1 s.
 * A voice can be listed but not advancing, which is how a held sound differs from one that has
 * ended.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <cstdlib>

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;
using engine::NullAudioDevice;
using engine::Time;

namespace {

// Source() gives a fresh source with the one-second clip, not yet playing. Voices() shows the list
// from the last frame, so a change to a source is visible there only after another frame.
class AudioSourceTest : public ::testing::Test
{
protected:
    // 0.1 s frames and a one-second clip: a clip that does not loop ends on the tenth frame.
    testing_support::HeadlessApp app{0.1f};
    // 8000 samples at 8000 Hz make one second. The clips are given no sample data, as the tests
    // look at times and voices.
    std::shared_ptr<AudioClip> second = AudioClip::Create("Second", 8000, 1, 8000);
    std::shared_ptr<AudioClip> blip = AudioClip::Create("Blip", 2000, 1, 8000); // 0.25 s

    AudioSource& Source(bool loop = false)
    {
        auto& source = app.Spawn<AudioSource>("Speaker");
        source.clip = second;
        source.loop = loop;
        return source;
    }
    const std::vector<engine::AudioVoice>& Voices()
    {
        // The cast holds only while the null device is in use, so a test that opens another output
        // must not call Voices().
        return static_cast<NullAudioDevice&>(AudioSystem::Current().device()).lastVoices();
    }
};

TEST_F(AudioSourceTest, ClipThatDoesNotLoopStopsOnceItsLengthHasPassedInGameTime)
{
    auto& source = Source();
    source.Play();
    app.RunFrames(9);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.9f, 1e-4f);
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_NEAR(Voices()[0].position, 0.9, 1e-4);
    app.RunFrames(1);
    EXPECT_FALSE(source.isPlaying());
    // Ending by itself rewinds the source, as Stop does.
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_TRUE(Voices().empty());
}

// 2.5 s into a one-second loop leaves the position at 0.5.
TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndWraps)
{
    auto& source = Source(/*loop=*/true);
    source.Play();
    app.RunFrames(25);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, TimeScaleZeroFreezesPlaybackAndTheOutput)
{
    auto& source = Source();
    source.Play();
    app.RunFrames(5);
    Time::timeScale = 0.0f;
    app.RunFrames(30);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
    // The frozen voice stays in the list with advancing off, so the output can hold its place
    // instead of dropping it.
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_FALSE(Voices()[0].advancing);
    Time::timeScale = 1.0f;
    // 0.5 s was played before the freeze, so the fifth of these frames ends the clip; the 30
    // frozen ones do not count.
    app.RunFrames(4);
    EXPECT_TRUE(source.isPlaying());
    app.RunFrames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, UnscaledSourceKeepsPlayingOverAPausedGame)
{
    auto& source = Source();
    source.useUnscaledTime = true;
    source.Play();
    Time::timeScale = 0.0f;
    app.RunFrames(4);
    EXPECT_NEAR(source.time(), 0.4f, 1e-4f);
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_TRUE(Voices()[0].advancing);
    // 4 + 6 frames complete the one second although game time stands still.
    app.RunFrames(6);
    EXPECT_FALSE(source.isPlaying());
    Time::timeScale = 1.0f;
}

// A waiting source already counts as playing, but its position stays at 0 and it has no voice.
TEST_F(AudioSourceTest, DelayedPlayWaitsSilentlyThenPlaysTheWholeClip)
{
    auto& source = Source();
    source.PlayDelayed(0.5f);
    EXPECT_TRUE(source.isPlaying());
    app.RunFrames(4);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_TRUE(Voices().empty()) << "nothing may sound before the delay is over";
    // 14 frames are 1.4 s; less the 0.5 s delay that leaves 0.9 s of the clip, so the next frame
    // ends it.
    app.RunFrames(10);
    EXPECT_NEAR(source.time(), 0.9f, 1e-4f);
    EXPECT_EQ(Voices().size(), 1u);
    app.RunFrames(1);
    EXPECT_FALSE(source.isPlaying());
}

// While paused, isPlaying is false and isPaused is true, yet the voice is still listed and held.
// The 20 paused frames add nothing: 0.3 s before and 0.7 s after make up the clip.
TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseContinuesFromIt)
{
    auto& source = Source();
    source.Play();
    app.RunFrames(3);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    app.RunFrames(20);
    EXPECT_NEAR(source.time(), 0.3f, 1e-4f);
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_FALSE(Voices()[0].advancing);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    app.RunFrames(6);
    EXPECT_TRUE(source.isPlaying());
    app.RunFrames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, StopRewindsAndSilences)
{
    // A loop cannot end by itself, so only Stop can account for the silence.
    auto& source = Source(/*loop=*/true);
    source.Play();
    source.PlayOneShot(blip);
    app.RunFrames(2);
    source.Stop();
    app.RunFrames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginningWithANewVoice)
{
    auto& source = Source();
    source.Play();
    app.RunFrames(6);
    // The id is copied now because the list changes with the next frame. The mixer keeps its
    // cursor for a known id when the position is only slightly off, so a restart needs a new id to
    // be heard from the beginning.
    const uint64_t first = Voices().at(0).id;
    source.Play();
    app.RunFrames(1);
    EXPECT_NEAR(source.time(), 0.1f, 1e-4f);
    EXPECT_NE(Voices().at(0).id, first) << "the output must restart the sound, not carry on";
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndCountAsPlaying)
{
    auto& source = Source();
    source.volume = 0.5f;
    source.PlayOneShot(blip, 0.5f);
    EXPECT_TRUE(source.isPlaying());
    app.RunFrames(1);
    ASSERT_EQ(Voices().size(), 1u);
    // The source's volume and the one-shot's own are multiplied: 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(Voices()[0].volume, 0.25f);
    source.Play();
    app.RunFrames(1);
    EXPECT_EQ(Voices().size(), 2u);
    // The third frame brings the one-shot to 0.3 s, past its 0.25 s, so only the clip's voice is
    // left.
    app.RunFrames(1);
    EXPECT_EQ(Voices().size(), 1u) << "the one-shot ended after 0.25 s";
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsAndPlayOnAwakeStartsAgainOnActivation)
{
    GameObject& object = GameObject::Create("Music");
    // The object is inactive while it is set up, so that activation finds clip, loop and
    // playOnAwake already filled in.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = second;
    source.loop = true;
    source.playOnAwake = true;
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    app.RunFrames(3);
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    app.RunFrames(1);
    EXPECT_TRUE(Voices().empty());
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    // Activating again is a new start and not an unpause, so the position is 0.
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeIsOffByDefault)
{
    GameObject& object = GameObject::Create("Quiet");
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    // With a clip set, the silence can only come from playOnAwake being off.
    source.clip = second;
    object.SetActive(true);
    EXPECT_FALSE(source.isPlaying());
}

// Two separate refusals: no clip, with the object named in the warning, and a disabled source that
// does have a clip.
TEST_F(AudioSourceTest, PlayWithoutAClipOrOnAnInactiveSourceWarnsAndDoesNothing)
{
    engine::LogCapture log;
    auto& empty = app.Spawn<AudioSource>("Empty");
    empty.Play();
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Empty'"));

    auto& source = Source();
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "disabled or inactive"));
}

TEST_F(AudioSourceTest, DestroyedSourceLeavesTheSystem)
{
    auto& source = Source();
    source.Play();
    EXPECT_EQ(AudioSystem::Current().SourceCount(), 1);
    // The owning object is destroyed, not just the component. The reference called source must not
    // be used after this.
    engine::Object* object = &source.gameObject();
    app.runtime.Destroy(*object);
    app.RunFrames(2);
    EXPECT_EQ(AudioSystem::Current().SourceCount(), 0);
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioSourceTest, ListenerVolumeScalesAndPauseHoldsEverySource)
{
    auto& source = Source();
    source.volume = 0.8f;
    source.Play();
    engine::AudioListener::SetVolume(0.5f);
    app.RunFrames(1);
    ASSERT_EQ(Voices().size(), 1u);
    // Source and listener volumes are multiplied: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Voices()[0].volume, 0.4f);
    engine::AudioListener::SetPause(true);
    // Listener pause freezes the position at the 0.1 s already played, and playback continues from
    // there to 0.2 when it is lifted.
    app.RunFrames(5);
    EXPECT_NEAR(source.time(), 0.1f, 1e-4f);
    EXPECT_FALSE(Voices()[0].advancing);
    engine::AudioListener::SetPause(false);
    app.RunFrames(1);
    EXPECT_NEAR(source.time(), 0.2f, 1e-4f);
}

TEST_F(AudioSourceTest, OutputThatCannotOpenFallsBackToTheNullDevice)
{
    // A driver that does not exist fails the same way a machine without a sound card does.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    EXPECT_FALSE(AudioSystem::Current().OpenOutput());
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(AudioSystem::Current().device().IsAudible());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Audio:"));
    // Playback must still end on the tenth frame, since a source's time does not depend on an
    // audible output.
    auto& source = Source();
    source.Play();
    app.RunFrames(10);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, SoundCardOutputRunsBesideTheGameClock)
{
    // SDL's dummy driver consumes the mix on its own thread like a sound card, with no hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const bool opened = AudioSystem::Current().OpenOutput();
    // Cleared before the possible skip, which returns from the test, so the setting does not leak
    // into later ones.
    unsetenv("SDL_AUDIODRIVER");
    if (!opened)
        GTEST_SKIP() << "this SDL has no dummy audio driver";
    EXPECT_TRUE(AudioSystem::Current().device().IsAudible());
    auto& source = Source();
    source.Play();
    source.PlayOneShot(blip);
    app.RunFrames(9);
    EXPECT_TRUE(source.isPlaying());
    app.RunFrames(1);
    EXPECT_FALSE(source.isPlaying()) << "the window decides isPlaying by game time too";
}

} // namespace
