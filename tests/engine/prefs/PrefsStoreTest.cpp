/*
 * Runs one set of tests against both the in-memory and the SQLite store, so that the two answer
 * alike on types, defaults, deletion and key order. SetUp makes a store with the factory in the
 * test parameter and installs it behind PlayerPrefs, whose static calls then act on it until
 * TearDown takes it out. A test can thus write through PlayerPrefs and inspect the outcome through
 * the store pointer, or the other way round.
 */
#include "TempDir.h"

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

using namespace engine;

namespace {

struct StoreKind
{
    const char* name;
    std::function<std::shared_ptr<PrefsStore>(const prefs_test::TempDir&)> make;
};

// Test output names the store, not the bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* os)
{
    *os << kind.name;
}

// The names end up in the generated test names, so gtest needs them to be unique and made of
// letters, digits or underscores.
const StoreKind STORE_KINDS[] = {
    {"Memory", [](const prefs_test::TempDir&) { return std::make_shared<MemoryPrefsStore>(); }},
    {"Sqlite", [](const prefs_test::TempDir& dir) { return SqlitePrefsStore::Open(dir.File("prefs.sqlite3")); }},
};

class PrefsStoreTest : public testing::TestWithParam<StoreKind>
{
protected:
    void SetUp() override
    {
        store = GetParam().make(dir);
        PlayerPrefs::SetStore(store);
    }
    // PlayerPrefs is static and would otherwise still refer to this test's store when the next
    // test begins.
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }

    // Declared before the store so that it is destroyed after it: members go in reverse order, and
    // the database is let go before its folder.
    prefs_test::TempDir dir;
    std::shared_ptr<PrefsStore> store;
};

TEST_P(PrefsStoreTest, TypedValuesReadBackExactly)
{
    // The length 3 is needed, because a bare literal would end at the NUL and leave just "a".
    const std::string withNul("a\0b", 3);
    const struct
    {
        const char* key;
        PrefValue value;
    } cases[] = {
        {"Level", 12},
        {"level", -7}, // keys are case-sensitive: this must not overwrite "Level"
        {"max", INT_MAX},
        {"min", INT_MIN},
        {"volume", 0.1f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", -std::numeric_limits<float>::infinity()},
        {"name", std::string("Zoë 蜂")},
        {"empty", std::string()},
        {"nul", withNul}, // embedded NUL must not cut the string
        {"", 3},          // the empty key is a key like any other
    };
    // Every row is written before the first is read. A store that ignored case would then return
    // -7 for "Level" instead of 12.
    for (const auto& c : cases)
        EXPECT_TRUE(store->Set(c.key, c.value)) << c.key;
    for (const auto& c : cases)
        EXPECT_EQ(store->Get(c.key), std::optional<PrefValue>(c.value)) << c.key;

    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("nul"), withNul);
}

TEST_P(PrefsStoreTest, NanSurvives)
{
    PlayerPrefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal to itself, so EXPECT_EQ cannot serve here; the default of 1.0f makes a
    // missing value fail too.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("f", 1.0f)));
}

TEST_P(PrefsStoreTest, MissingOrWrongTypeReadsGiveTheDefault)
{
    PlayerPrefs::SetString("s", "12");
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 2.5f);

    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetFloat("absent"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
    EXPECT_EQ(PlayerPrefs::GetString("absent", "x"), "x");

    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1); // a string is not parsed as a number
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_TRUE(PlayerPrefs::HasKey("s"));
    EXPECT_FALSE(PlayerPrefs::HasKey("S"));
}

TEST_P(PrefsStoreTest, SetReplacesAValueOfAnotherType)
{
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::SetString("k", "one");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "one");
    // The key alone identifies an entry, so a change of type replaces it and does not add a second
    // one.
    EXPECT_EQ(store->Entries().size(), 1u);
}

TEST_P(PrefsStoreTest, DeleteAndClearRemoveKeysAndEntriesAreSorted)
{
    for (const char* key : {"b", "a", "C", "c"})
        PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::DeleteKey("c");
    PlayerPrefs::DeleteKey("never-set");

    std::vector<std::string> keys;
    for (const auto& entry : store->Entries())
        keys.push_back(entry.key);
    // The order is by byte value: 'C' is 0x43 and 'a' is 0x61, so the capital comes first.
    EXPECT_EQ(keys, (std::vector<std::string>{"C", "a", "b"}));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));

    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::SetInt("a", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

INSTANTIATE_TEST_SUITE_P(BothStores, PrefsStoreTest, testing::ValuesIn(STORE_KINDS),
                         [](const testing::TestParamInfo<StoreKind>& param) { return std::string(param.param.name); });

} // namespace
