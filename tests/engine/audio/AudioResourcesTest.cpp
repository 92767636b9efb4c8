/*
 * Loads sounds and a template with an audio source through Resources, from a throwaway content
 * folder. SetUp fills the folder with one good and one broken WAV and points Resources at it;
 * TearDown empties the cache and restores the real content root. Both steps matter because the
 * root and the cache are reached through static calls and outlive a single test.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/Resources.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using engine::AudioClip;
using engine::Resources;

namespace {

// The folder name holds the process id, so test processes running side by side do not share it.
// Tests in one process do reuse it, and copy_file fails on an existing target, so TearDown must
// remove it.
class AudioResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::RegisterAudioTypes();
        std::filesystem::create_directories(mRoot / "Sounds");
        std::filesystem::copy_file(std::filesystem::path(TUMBLA_CONTENT_DIR) / "Sounds" / "Break.wav",
                                   mRoot / "Sounds" / "Break.wav");
        // The RIFF and WAVE marks are in place but no usable chunk follows. The temporary stream
        // closes at the end of the statement, so the file is complete before it is loaded.
        std::ofstream(mRoot / "Sounds" / "Broken.wav") << "RIFF....WAVEjunk";
        Resources::SetContentRoot(mRoot);
    }
    void TearDown() override
    {
        Resources::UnloadAll();
        Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
        std::filesystem::remove_all(mRoot);
    }

    testing_support::HeadlessApp app{0.1f};
    std::filesystem::path mRoot =
        std::filesystem::temp_directory_path() / ("tumbla_audio_res_" + std::to_string(::getpid()));
};

TEST_F(AudioResourcesTest, ClipLoadsByResourcePathAndIsShared)
{
    auto clip = Resources::Load<AudioClip>("Sounds/Break");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Break");
    EXPECT_EQ(clip->path, "Sounds/Break");
    EXPECT_GT(clip->length(), 0.2f);
    // Comparing the pointers shows that the second load returns the same clip, not an equal copy.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Break"), clip);
}

TEST_F(AudioResourcesTest, BrokenOrMissingSoundIsLoggedAndGivesNull)
{
    engine::LogCapture log;
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/Broken"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Broken.wav"));
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/Nowhere"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sounds/Nowhere"));
}

TEST_F(AudioResourcesTest, SourceInATemplateGetsItsClipAndSettings)
{
    // The clip is given as a resource path and must arrive as a loaded clip. playOnAwake is left
    // out, so it must keep its default of false.
    std::ofstream(mRoot / "Speaker.json") << R"({"components": [{"type": "AudioSource", "fields": {
        "clip": "Sounds/Break", "volume": 0.5, "loop": true, "useUnscaledTime": true}}]})";
    auto* source = Resources::Load<engine::AudioSource>("Speaker");
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name, "Break");
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->useUnscaledTime);
    EXPECT_FALSE(source->playOnAwake);
}

} // namespace
