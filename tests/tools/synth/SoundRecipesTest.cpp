/*
 * Holds the committed sound files to the recipes that make them, in both directions: each recipe
 * needs a file with the same samples, and each .wav file needs a recipe. This only works because
 * making a sound twice gives identical samples, which is tested first.
 */
#include "SoundRecipes.h"

#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace {

const std::filesystem::path kSounds = std::filesystem::path(TUMBLA_CONTENT_DIR) / "Sounds";

TEST(SoundRecipes, EveryRunMakesTheSameSamples)
{
    for (const auto& recipe : synth::GameSounds())
        EXPECT_EQ(recipe.make().samples(), recipe.make().samples()) << recipe.name;
}

// Editing a recipe without regenerating the content leaves the game playing the old sound.
TEST(SoundRecipes, CommittedFilesAreWhatTheRecipesMake)
{
    std::set<std::string> committed;
    for (const auto& entry : std::filesystem::directory_iterator(kSounds))
        if (entry.path().extension() == ".wav")
            committed.insert(entry.path().stem().string());
    for (const auto& recipe : synth::GameSounds()) {
        // Erasing ticks the file off, so the names left after the loop are files without a recipe.
        // A name used by two recipes would fail here the second time.
        EXPECT_EQ(committed.erase(recipe.name), 1u) << recipe.name << ".wav is missing; run tumbla_synth";
        const auto loaded = engine::WavFile::Load(kSounds / (recipe.name + ".wav"));
        ASSERT_TRUE(loaded) << loaded.error;
        const std::vector<float> fresh = recipe.make().samples();
        // Stops on different lengths, as the loop below indexes both by the same count.
        ASSERT_EQ(loaded.clip->data().size(), fresh.size()) << recipe.name;
        size_t differing = 0;
        // Fresh samples are clamped to the range -1 to 1 before comparing, and a difference of up
        // to two 16-bit steps, about 0.00006, passes as rounding. Counting the differing samples
        // gives one message a sound instead of thousands.
        for (size_t i = 0; i < fresh.size(); ++i)
            if (std::fabs(loaded.clip->data()[i] - std::clamp(fresh[i], -1.0f, 1.0f)) > 2.0f / 32768.0f)
                ++differing;
        EXPECT_EQ(differing, 0u) << recipe.name << ".wav is out of date; run tumbla_synth " << kSounds.string();
    }
    EXPECT_TRUE(committed.empty()) << "sounds no recipe makes: " << *committed.begin();
}

} // namespace
