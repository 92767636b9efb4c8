/*
 * Plays effects and music, flips the settings switches, and closes and reopens the settings panel
 * in a scene whose time moves as the test runs frames or seconds. Each test spawns its objects in
 * its own HivoraTestScene, then reads the controller's channel lists and music source, the panel's
 * body, or the stored switches. The switches are the PlayerPrefs keys sound_on, music_on and
 * vibrate_on, and a click on the panel has to change both the key and the live controller.
 */
#include "game/hivora/HivoraTestScene.h"

#include "game/hivora/screens/Setting.h"
#include "game/hivora/screens/SoundController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using engine::PlayerPrefs;

namespace {

SoundInfor Effect(float seconds)
{
    // The length becomes a sample count at 8000 a second: 0.2 gives 1600 samples, 5.0 gives 40000.
    return {engine::AudioClip::Create("effect", static_cast<int>(seconds * 8000.0f), 1, 8000), 1.0f};
}

} // namespace

TEST(HivoraSound, EffectChannelsGrowToTheMostPlayingAtOnceAndAreReused)
{
    HivoraTestScene scene;
    auto& sound = scene.app.Spawn<SoundController>("SoundController");
    const SoundInfor effect = Effect(0.2f);
    // No time passes between the three calls, so no effect can finish and free its channel for the
    // next one.
    for (int i = 0; i < 3; ++i)
        SoundController::PlaySoundEffect(effect);
    EXPECT_EQ(sound.Spawns.size(), 3u);
    // Longer than the 0.2 s clip, so all three channels are done before the second round.
    scene.app.RunSeconds(0.5);
    for (int i = 0; i < 3; ++i)
        SoundController::PlaySoundEffect(effect);
    // A channel sits in one list or the other, so the sum counts the channels ever made; growing
    // instead of reusing would give more than 3.
    EXPECT_EQ(sound.Spawns.size() + sound.Pools.size(), 3u) << "finished channels are reused";
    SoundController::StopSoundEffect();
    EXPECT_TRUE(sound.Spawns.empty());
    EXPECT_EQ(sound.Pools.size(), 3u);
}

TEST(HivoraSound, WithSoundOffNoEffectPlaysAndMusicOffStaysSilent)
{
    HivoraTestScene scene;
    // Both switches are stored before the controller is spawned, so it starts with them off.
    PlayerPrefs::SetInt("sound_on", 0);
    PlayerPrefs::SetInt("music_on", 0);
    auto& sound = scene.app.Spawn<SoundController>("SoundController");
    SoundController::PlaySoundEffect(Effect(0.2f));
    EXPECT_TRUE(sound.Spawns.empty());
    SoundInfor music = Effect(2.0f);
    SoundController::PlayBackgroundSound(&music, false);
    scene.app.RunFrames(2);
    EXPECT_EQ(sound.BackgroundSound->volume, 0.0f);
    EXPECT_TRUE(sound.BackgroundSound->loop) << "music always loops";
}

TEST(HivoraSettings, AFirstPanelWritesEverySwitchOnAndTogglesFlipThem)
{
    HivoraTestScene scene;
    scene.app.Spawn<SoundController>("SoundController");
    auto& panel = scene.app.Spawn<Setting>("Setting");
    // The default of -1 tells a key that was never written from one stored as 0.
    for (const char* key : {"sound_on", "music_on", "vibrate_on"})
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 1) << key;
    panel.MusicClick();
    panel.SoundClick();
    panel.VibrateClick();
    for (const char* key : {"sound_on", "music_on", "vibrate_on"})
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
    EXPECT_FALSE(SoundController::Instance->OnSound);
    EXPECT_FALSE(SoundController::Instance->OnMusic);
    panel.VibrateClick();
    EXPECT_EQ(PlayerPrefs::GetInt("vibrate_on", -1), 1);
}

// A silence asked for (the level list) outlasts the per-frame music rule until music starts
// again; the settings' music switch lifts it at once without restarting the track.
TEST(HivoraSound, AStoppedMusicStaysSilentUntilTheNextTrackOrTheSwitch)
{
    HivoraTestScene scene;
    auto& sound = scene.app.Spawn<SoundController>("SoundController");
    SoundInfor music = Effect(5.0f);
    SoundController::PlayBackgroundSound(&music, false);
    scene.app.RunFrames(2);
    EXPECT_EQ(sound.BackgroundSound->volume, 1.0f);

    SoundController::StopBackgroundSound();
    scene.app.RunFrames(3);
    EXPECT_EQ(sound.BackgroundSound->volume, 0.0f) << "the per-frame rule undid the silence";
    SoundController::PlayBackgroundSound(&music, false);
    scene.app.RunFrames(2);
    EXPECT_EQ(sound.BackgroundSound->volume, 1.0f);

    auto& panel = scene.app.Spawn<Setting>("Setting");
    panel.MusicClick();
    scene.app.RunFrames(2);
    EXPECT_EQ(sound.BackgroundSound->volume, 0.0f);
    // At least four frames have played since the last PlayBackgroundSound. A restart at the click
    // would leave the track only two frames in, below this time.
    const float playedAt = sound.BackgroundSound->time();
    panel.MusicClick();
    scene.app.RunFrames(2);
    EXPECT_EQ(sound.BackgroundSound->volume, 1.0f);
    EXPECT_GT(sound.BackgroundSound->time(), playedAt) << "the track plays on";
}

// Closing pops the panel's body down to nothing; opening it again must bring the body back, and
// a second close tap while it closes is ignored.
TEST(HivoraSettings, APanelClosedAndOpenedAgainShowsItsBody)
{
    HivoraTestScene scene;
    auto& panel = scene.app.Spawn<Setting>("Setting");
    engine::Transform& body = engine::GameObject::Create("Body", &panel.transform()).transform();
    panel.Exits();
    panel.Exits();
    scene.app.RunSeconds(0.5);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(body.localScale().x, 0.0f);

    panel.gameObject().SetActive(true);
    scene.app.RunSeconds(0.5);
    EXPECT_EQ(body.localScale().x, 1.0f);
    // The guard that swallowed the second tap has to be lifted by reopening, or this close would
    // be ignored too.
    panel.Exits();
    scene.app.RunSeconds(0.5);
    EXPECT_FALSE(panel.gameObject().activeSelf()) << "the panel closes again after reopening";
}
