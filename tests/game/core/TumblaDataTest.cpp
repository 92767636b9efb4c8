/*
 * Checks the saved player data against the preference store: the defaults read from an empty
 * store, the key behind each setter in the table, and the literal values of some constants. The
 * starting money is the one default here that depends on the scene, since it comes from the
 * GameData object's config if there is one. The store is set anew around the fixture's tests, so
 * values saved by one do not pass for defaults in the next.
 */
#include "game/core/TumblaData.h"
#include "game/core/CONFIG.h"
#include "game/core/GameData.h"

#include "support/HeadlessApp.h"

#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <functional>

using Tumbla::Data;

namespace {
class TumblaDataTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::PlayerPrefs::SetStore(nullptr); }
    void TearDown() override { engine::PlayerPrefs::SetStore(nullptr); }

    testing_support::HeadlessApp app;
};
} // namespace

TEST_F(TumblaDataTest, FreshInstall)
{
    auto config = std::make_shared<GameConfig>();
    config->startMoney = 120;
    engine::GameObject& holder = engine::GameObject::Create("GameData");
    // Inactive while the config is assigned, so GameData wakes with it in place.
    holder.SetActive(false);
    holder.AddComponent<GameData>().config = config;
    holder.SetActive(true);

    EXPECT_EQ(Data::GetLevel(), 1);
    EXPECT_EQ(Data::GetPlayLevel(), 1);
    EXPECT_EQ(Data::GetLastLevel(), 1);
    EXPECT_EQ(Data::GetSkinPlayer(), 1);
    EXPECT_EQ(Data::GetWardrobe(), "1");
    EXPECT_EQ(Data::GetHintCount(), 2);
    EXPECT_EQ(Data::GetSoundStatus(), 1);
    EXPECT_EQ(Data::GetVibrateStatus(), 1);
    // Comes from the config above, not from a constant inside Data.
    EXPECT_EQ(Data::GetMoney(), 120);
    EXPECT_EQ(Data::GetCurretSkinUnlock(), 2);
    EXPECT_EQ(Data::GetTutorial(), 0);
    EXPECT_EQ(Data::GetProgressSkin(), 0);
    EXPECT_EQ(Data::GetRateViewStatus(), 0);
    // Reading a default writes nothing: a later config change still reaches a fresh install.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(CONFIG::KEY_MONEY));
}

TEST_F(TumblaDataTest, MoneyWithoutGameDataFallsBackToTheBuiltInDefault)
{
    // No GameData object exists here, so the value must equal that of a default-constructed
    // config.
    EXPECT_EQ(Data::GetMoney(), GameConfig{}.startMoney);
}

TEST_F(TumblaDataTest, EverySetterWritesItsOwnKeyAtOnce)
{
    // Pairs a key with the setter that should write it. Some values lie outside the usual range on
    // purpose, such as level 91 with 90 levels in total, or money at -5: setters store what they
    // are given, without clamping. SetTutorial takes no argument and stores 1.
    const struct
    {
        const char* key;
        std::function<void()> set;
        int expected;
    } cases[] = {
        {CONFIG::KEY_SKIN_PLAYER, [] { Data::SetSkinPlayer(4); }, 4},
        {CONFIG::KEY_LEVEL, [] { Data::SetLevel(91); }, 91},
        {CONFIG::KEY_LAST_LEVEL, [] { Data::SetLastLevel(7); }, 7},
        {CONFIG::KEY_PLAY_LEVEL, [] { Data::SetPlayLevel(33); }, 33},
        {CONFIG::KEY_MONEY, [] { Data::SetMoney(-5); }, -5},
        {CONFIG::KEY_TUTORIAL, [] { Data::SetTutorial(); }, 1},
        {CONFIG::KEY_SKIN_UNLOCK, [] { Data::SetCurrentSkinUnlock(5); }, 5},
        {CONFIG::KEY_PROGRESS_SKIN, [] { Data::SetProgressSkin(3); }, 3},
        {CONFIG::KEY_SOUND, [] { Data::SetSoundStatus(0); }, 0},
        {CONFIG::KEY_VIBRATE, [] { Data::SetVibrateStatus(0); }, 0},
        {CONFIG::KEY_RATE, [] { Data::SetRateViewStatus(1); }, 1},
        {CONFIG::KEY_HINT, [] { Data::SetHintCount(0); }, 0},
    };
    for (const auto& c : cases) {
        c.set();
        // The fallback of -999 matches no expected value, so a key that was not written cannot
        // pass, not even where 0 is expected.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -999), c.expected) << c.key;
    }
    // Kept out of the table because it is stored as a string and the loop reads integers.
    Data::SetWardrobe("1,3,6");
    EXPECT_EQ(engine::PlayerPrefs::GetString(CONFIG::KEY_WARDROBE), "1,3,6");
    EXPECT_EQ(Data::GetWardrobe(), "1,3,6");
}

TEST(CONFIG, KeysAndConstants)
{
    EXPECT_EQ(CONFIG::TOTAL_SKIN, 6);
    EXPECT_EQ(CONFIG::TOTAL_LEVEL, 90);
    // The key is spelled out because it names data already saved on devices: with another
    // spelling, stored money would no longer be found. The differing prefixes therefore have to
    // stay as they are.
    EXPECT_STREQ(CONFIG::KEY_MONEY, "WB_MONEY");
    EXPECT_STREQ(CONFIG::KEY_HINT, "TUMBLA_HINT");
    EXPECT_TRUE(CONFIG::isOverUI);
    EXPECT_FALSE(CONFIG::IS_HACK_ADS);
    EXPECT_FALSE(CONFIG::IS_HACK_LEVEL);
}
