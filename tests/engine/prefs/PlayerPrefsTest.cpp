/*
 * Checks which preference calls emit trace events and what happens when the store is replaced. The
 * fixture resets the store, then collects events whose type begins with "pref_". Tests call the
 * static API and compare the collected events, or the contents of the stores, with what they
 * expect.
 */
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/services/Trace.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PlayerPrefsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        PlayerPrefs::SetStore(nullptr);
        mListener = Trace::AddListener([this](const nlohmann::json& event) {
            if (event["type"].get<std::string>().rfind("pref_", 0) == 0)
                events.push_back(event);
        });
    }
    // The listener captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { Trace::RemoveListener(mListener); }

    std::vector<nlohmann::json> events;

private:
    int mListener = 0;
};

TEST_F(PlayerPrefsTest, EveryWriteIsTraced)
{
    PlayerPrefs::SetInt("coins", 40);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("name", "Bee");
    PlayerPrefs::DeleteKey("coins");
    PlayerPrefs::DeleteAll();

    const struct
    {
        const char* type;
        nlohmann::json fields;
    } expected[] = {
        {"pref_set", {{"key", "coins"}, {"valueType", "int"}, {"value", 40}}},
        {"pref_set", {{"key", "volume"}, {"valueType", "float"}, {"value", 0.1}}}, // 0.1, not 0.100000001
        {"pref_set", {{"key", "name"}, {"valueType", "string"}, {"value", "Bee"}}},
        {"pref_delete", {{"key", "coins"}}},
        {"pref_clear", nlohmann::json::object()},
    };
    // Stops the test on a mismatch, because the loop indexes both lists by the same position.
    // Events must arrive in the order of the calls.
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["type"], expected[i].type) << i;
        // Only the listed fields are compared, so an event may carry others.
        for (const auto& [field, value] : expected[i].fields.items())
            EXPECT_EQ(events[i][field], value) << i << " " << field;
    }
}

TEST_F(PlayerPrefsTest, ReadsAndSaveAreNotTraced)
{
    PlayerPrefs::GetInt("a");
    PlayerPrefs::HasKey("a");
    PlayerPrefs::Save();
    EXPECT_TRUE(events.empty());
}

TEST_F(PlayerPrefsTest, SettingNoStoreStartsAnEmptyMemoryStore)
{
    auto store = std::make_shared<MemoryPrefsStore>();
    PlayerPrefs::SetStore(store);
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(store->Get("a"), std::optional<PrefValue>(1));

    PlayerPrefs::SetStore(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::SetInt("a", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    // The replaced store still holds 1, which shows that the later write of 2 went only to the new
    // one.
    EXPECT_EQ(store->Get("a"), std::optional<PrefValue>(1));
}

} // namespace
