/*
 * Plays real clips from the content folder through a manager with a fixed set of players, and
 * watches which players are taken and freed. A player is busy while its object is active, and that
 * object carries the name of the sound, which is how the tests tell who plays what. Frames advance
 * by 0.1 seconds, so a frame count stands for a playing time: 8 frames are 0.8 seconds, enough for
 * the 0.6 seconds of "Break".
 */
#include "game/core/SoundManager.h"
#include "game/core/PlayingSound.h"
#include "game/core/TumblaData.h"

#include "support/HeadlessApp.h"

#include "engine/audio/AudioTypes.h"
#include "engine/content/Resources.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class SoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::RegisterAudioTypes();
        engine::Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
        engine::PlayerPrefs::SetStore(nullptr);
    }
    void TearDown() override { engine::PlayerPrefs::SetStore(nullptr); }

    // A sound manager with `count` players under its pool, as the scene authors it.
    SoundManager& MakeManager(int count)
    {
        engine::GameObject& root = engine::GameObject::Create("SoundManager");
        // Stays inactive until poolTrans is set, so the manager does not wake without its pool.
        root.SetActive(false);
        engine::GameObject& pool = engine::GameObject::Create("Pool", &root.transform());
        for (int i = 0; i < count; ++i) {
            engine::GameObject& go = engine::GameObject::Create("Player", &pool.transform());
            // Inactive means free; an active player would count as busy from the start.
            go.SetActive(false);
            auto& player = go.AddComponent<PlayingSound>();
            player.audioSource = &go.AddComponent<engine::AudioSource>();
            players.push_back(&player);
        }
        auto& manager = root.AddComponent<SoundManager>();
        manager.poolTrans = &pool.transform();
        root.SetActive(true);
        return manager;
    }

    // Counts the players whose object is active, including one that is still waiting out its
    // delay.
    int Busy() const
    {
        int busy = 0;
        for (const PlayingSound* p : players)
            busy += p->gameObject().activeSelf() ? 1 : 0;
        return busy;
    }

    testing_support::HeadlessApp app{0.1f};
    std::vector<PlayingSound*> players;
};
} // namespace

TEST_F(SoundManagerTest, PlayStartsAFreePlayerAndReturnsTheClipLength)
{
    SoundManager& sounds = MakeManager(3);
    EXPECT_EQ(SoundManager::Instance.Get(), &sounds);
    EXPECT_FLOAT_EQ(sounds.Play("Break"), 0.6f);
    ASSERT_EQ(Busy(), 1);
    // Players are taken in pool order, so the first sound lands on index 0.
    EXPECT_EQ(players[0]->gameObject().name, "Break");
    EXPECT_TRUE(players[0]->audioSource->isPlaying());

    app.RunFrames(8); // the clip ends and the player frees itself
    EXPECT_EQ(Busy(), 0);
}

TEST_F(SoundManagerTest, SoundOffStartsNothing)
{
    SoundManager& sounds = MakeManager(2);
    Tumbla::Data::SetSoundStatus(0);
    // A length of 0 tells the caller that nothing was started, here even for a looping sound.
    EXPECT_EQ(sounds.Play("Draw", true), 0.0f);
    EXPECT_EQ(sounds.Play("UI"), 0.0f);
    EXPECT_EQ(Busy(), 0);
    Tumbla::Data::SetSoundStatus(1);
    EXPECT_GT(sounds.Play("UI"), 0.0f);
}

TEST_F(SoundManagerTest, WithEveryPlayerBusyPlayReturnsZeroAndCutsNothingShort)
{
    SoundManager& sounds = MakeManager(2);
    EXPECT_GT(sounds.Play("Draw", true), 0.0f);
    EXPECT_GT(sounds.Play("Fuse", true), 0.0f);
    // Both players are looping, so there is none to take; the name checks below show that neither
    // was reassigned.
    EXPECT_EQ(sounds.Play("Break"), 0.0f);
    EXPECT_EQ(players[0]->gameObject().name, "Draw");
    EXPECT_EQ(players[1]->gameObject().name, "Fuse");
    // Three seconds, far beyond the moment at which a one-shot "Break" frees its player.
    app.RunFrames(30); // looping sounds keep their players
    EXPECT_TRUE(players[0]->audioSource->isPlaying());
    EXPECT_TRUE(players[1]->audioSource->isPlaying());
    EXPECT_EQ(players[0]->gameObject().name, "Draw");
}

TEST_F(SoundManagerTest, AMissingClipStartsNothingAndIsReportedOnce)
{
    SoundManager& sounds = MakeManager(1);
    engine::LogCapture log;
    EXPECT_EQ(sounds.Play("NoSuchSound"), 0.0f);
    EXPECT_EQ(sounds.Play("NoSuchSound"), 0.0f);
    EXPECT_EQ(Busy(), 0);
    // Both calls fail, but only the first one logs.
    EXPECT_EQ(log.Count("SoundManager: no sound 'Sounds/NoSuchSound'"), 1);
    EXPECT_GT(sounds.Play("UI"), 0.0f); // the player stayed free
}

TEST_F(SoundManagerTest, StopSoundAndStopAllSound)
{
    SoundManager& sounds = MakeManager(4);
    sounds.Play("Draw", true);
    sounds.Play("Draw", true);
    sounds.Play("Fuse", true);
    sounds.StopSound("Draw");
    EXPECT_EQ(Busy(), 1);
    // The two "Draw" players at indexes 0 and 1 are both stopped by the one call, which leaves the
    // third.
    EXPECT_EQ(players[2]->gameObject().name, "Fuse");
    sounds.Play("Win");
    sounds.StopAllSound("Win");
    // "Fuse" and "Win" were both playing, so the call with a name leaves one of the two running.
    EXPECT_EQ(Busy(), 1);
    sounds.StopAllSound("");
    EXPECT_EQ(Busy(), 0);
}

TEST_F(SoundManagerTest, SoundsPlayOverAPausedGame)
{
    SoundManager& sounds = MakeManager(1);
    // Scaled time stands still from here, so the player can free itself only by a clock that
    // ignores the time scale.
    engine::Time::timeScale = 0.0f;
    sounds.Play("Break");
    app.RunFrames(8);
    EXPECT_EQ(Busy(), 0);
}

TEST_F(SoundManagerTest, DelayedSoundHoldsItsPlayerWhileWaiting)
{
    SoundManager& sounds = MakeManager(1);
    // The result is the clip's length alone; the 0.5 second delay is not added to it.
    EXPECT_FLOAT_EQ(sounds.Play("Break", false, 1.0f, 0.5f), 0.6f);
    // At 0.4 seconds the sound has not started, yet the player is already taken. After 10 more
    // frames, at 1.4 seconds, delay and clip (0.5 + 0.6 = 1.1) are over.
    app.RunFrames(4);
    EXPECT_EQ(Busy(), 1);
    app.RunFrames(10);
    EXPECT_EQ(Busy(), 0);
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItself)
{
    SoundManager& first = MakeManager(1);
    engine::GameObject& other = engine::GameObject::Create("SoundManager 2");
    other.AddComponent<SoundManager>();
    const engine::Ref<engine::GameObject> handle = &other;
    app.RunFrames(1);
    // The whole object goes, not just the second component, and the shared instance still points
    // to the first.
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(SoundManager::Instance.Get(), &first);
}
