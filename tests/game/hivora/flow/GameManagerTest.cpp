/*
 * Checks how a game is won or lost, how ink turns into stars and coins, and what progress is
 * saved. The tests call the game manager directly instead of playing a level. Progress goes
 * through PlayerPrefs, and each HivoraTestScene installs a new in-memory store, so a case sees
 * only the values it wrote itself. The vibration test has no scene and sets up its own store.
 */
#include "game/hivora/HivoraTestScene.h"

#include "game/hivora/flow/Data.h"

#include <gtest/gtest.h>

using engine::PlayerPrefs;
using Hivora::GameStage;

// The first hit decides: a pet hit in the countdown's last half second still loses, because
// the hit is recorded at once and the countdown's Win refuses it.
TEST(HivoraGameManager, AHitRecordedBeforeTheCountdownEndsCannotBeWon)
{
    HivoraTestScene scene;
    scene.game->OnDrawComplete();
    scene.app.RunSeconds(9.6);
    scene.game->RecordPetHit("Pet0", "bee");
    // This brings the time since the drawing was completed to 9.6 + 0.45 = 10.05 seconds, just
    // past the countdown's end. Recording the hit does not change the stage by itself, so it still
    // reads playing, and the missing level_0 key shows that no win was saved.
    scene.app.RunSeconds(0.45);
    EXPECT_EQ(scene.game->gameStage, GameStage::playing);
    EXPECT_FALSE(PlayerPrefs::HasKey("level_0"));
    scene.game->Lose();
    EXPECT_EQ(scene.game->gameStage, GameStage::lose);
    scene.game->Win();
    EXPECT_EQ(scene.game->gameStage, GameStage::lose);
}

TEST(HivoraGameManager, StarsAndCoinsFollowTheInkLeft)
{
    // The share of ink used is multiplied by the limit of 10, so 0.66 is a line of 6.6. The cases
    // stand close on both sides of the drop from two stars to one, and 5.0 shows that one star is
    // the least even far past the limit.
    const struct
    {
        float used;
        int stars;
        int coins;
    } cases[] = {
        {0.0f, 3, 5}, {0.3f, 3, 5}, {0.5f, 2, 3}, {0.66f, 2, 3}, {0.7f, 1, 1}, {1.0f, 1, 1}, {5.0f, 1, 1},
    };
    for (const auto& c : cases) {
        HivoraTestScene scene;
        scene.game->mLenghLimit = 10.0f;
        scene.game->SetProcessDrawing(c.used * 10.0f);
        EXPECT_EQ(scene.game->GetStar(), c.stars) << c.used;
        // No Win is called here: the coins are already stored once SetProcessDrawing and GetStar
        // have run.
        EXPECT_EQ(PlayerPrefs::GetInt("game_coin", 0), c.coins) << c.used;
    }
}

TEST(HivoraGameManager, AZeroInkLimitIsUnlimitedInk)
{
    HivoraTestScene scene;
    scene.game->mLenghLimit = 0.0f;
    scene.game->SetProcessDrawing(50.0f);
    EXPECT_FLOAT_EQ(scene.game->InkLeft(), 1.0f);
}

TEST(HivoraGameManager, AWinKeepsTheBestStarsUnlocksTheNextLevelAndCapsPassLevel)
{
    // Winning level 0 raises pass_level from 0 to 1, while replaying level 4 with 9 already passed
    // leaves it at 9. Level 298 raises it to 299, and winning 299 keeps it there. Nothing is
    // drawn, so a win earns three stars.
    const struct
    {
        int index;
        int pass;
        int before;
        int expectedPass;
        int expectedStars;
    } cases[] = {
        {0, 0, 0, 1, 3}, {4, 9, 0, 9, 3}, {298, 298, 0, 299, 3}, {299, 299, 0, 299, 3}, {2, 0, 3, 3, 3},
    };
    for (const auto& c : cases) {
        HivoraTestScene scene;
        PlayerPrefs::SetInt("pass_level", c.pass);
        PlayerPrefs::SetInt("level_" + std::to_string(c.index), c.before);
        scene.game->_currentLevelIndex = c.index;
        scene.game->Win();
        EXPECT_EQ(scene.game->gameStage, GameStage::win);
        EXPECT_EQ(PlayerPrefs::GetInt("pass_level", -1), c.expectedPass) << c.index;
        EXPECT_EQ(PlayerPrefs::GetInt("level_" + std::to_string(c.index), 0), c.expectedStars) << c.index;
        // The next level's key is written even after the last case's cap: winning index 299 still
        // creates level_300.
        EXPECT_TRUE(PlayerPrefs::HasKey("level_" + std::to_string(c.index + 1))) << c.index;
    }
}

TEST(HivoraData, AFreshInstallVibrates)
{
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    // With no stored value, vibration counts as on.
    EXPECT_TRUE(Hivora::Data::VibrateOn());
    PlayerPrefs::SetInt("vibrate_on", 0);
    EXPECT_FALSE(Hivora::Data::VibrateOn());
    PlayerPrefs::SetInt("vibrate_on", 1);
    EXPECT_TRUE(Hivora::Data::VibrateOn());
    engine::PlayerPrefs::SetStore(nullptr);
}
