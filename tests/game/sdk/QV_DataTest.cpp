/*
 * Checks how typed settings are read: the stored PlayerPrefs value first, then the asset's
 * default, then an empty result for an unknown key. The last test repeats the reads after the
 * ServicesManager is destroyed, when stored values and defaults must still come back.
 */
#include "SdkRig.h"

#include "game/sdk/QV_Data.h"
#include "game/sdk/QV_Utils.h"

#include "engine/core/ObjectApi.h"

using engine::PlayerPrefs;
using QuorvexSDK::QV_Data;

// The whole text has to match apart from its case, so "truee" fails, and "1" and "yes" do not
// count as true.
TEST(QV_Utils, StringToBoolIsTrueOnlyForTrueInAnyCase)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {{"true", true}, {"TRUE", true}, {"True", true},  {"yes", false},
                 {"1", false},   {"", false},    {"truee", false}};
    for (const auto& c : cases)
        EXPECT_EQ(QuorvexSDK::QV_Utils::StringToBool(c.text), c.expected) << c.text;
    // The newline turns into the four characters \x0a, and the b after them is the ordinary next
    // letter.
    EXPECT_EQ(QuorvexSDK::QV_Utils::ForLog("a\nb"), "a\\x0ab"); // outside text stays on one log line
}

TEST_F(SdkRig, ReadsTheStoredValueElseTheAssetDefault)
{
    EXPECT_EQ(QV_Data::GetIntData("ads_interval"), 30);
    EXPECT_TRUE(QV_Data::GetBoolData("hien_qc"));
    EXPECT_EQ(QV_Data::GetStringData("data"), std::optional<std::string>(""));
    PlayerPrefs::SetInt("ads_interval", 12);
    PlayerPrefs::SetInt("hien_qc", 0);
    PlayerPrefs::SetString("data", "3,1");
    EXPECT_EQ(QV_Data::GetIntData("ads_interval"), 12);
    EXPECT_FALSE(QV_Data::GetBoolData("hien_qc"));
    EXPECT_EQ(QV_Data::GetStringData("data"), std::optional<std::string>("3,1"));

    EXPECT_EQ(QV_Data::GetIntData("no_such_key"), 0);
    EXPECT_FALSE(QV_Data::GetBoolData("no_such_key"));
    EXPECT_FALSE(QV_Data::GetStringData("no_such_key").has_value());
    // Once for each of the three typed reads above.
    EXPECT_EQ(log.Count("Fetching Remote Config Data Key no_such_key not found!"), 3);

    EXPECT_TRUE(QV_Data::MediationEnableAd());
    QV_Data::SetMediationEnableAd(false);
    // Read with a default of 1, so a 0 proves that the setter stored the value.
    EXPECT_EQ(PlayerPrefs::GetInt("mediation_enable_ad", 1), 0);
    QV_Data::SetAFInterDisplayedTime(4);
    EXPECT_EQ(QV_Data::AFInterDisplayedTime(), 4);
}

TEST_F(SdkRig, WithTheManagerGoneReadsFallBackToStoredValuesAndDefaults)
{
    Start();
    PlayerPrefs::SetInt("ads_interval", 7);
    engine::Destroy(&services->gameObject());
    app.RunFrames(1);
    EXPECT_EQ(QuorvexSDK::ServicesManager::Instance(), nullptr);
    EXPECT_EQ(QV_Data::GetIntData("ads_interval"), 7);
    // Nothing stored this key, so the 3 is its default.
    EXPECT_EQ(QV_Data::GetIntData("ads_local_show"), 3);
    EXPECT_TRUE(QV_Data::GetBoolData("resume_ads"));
    // Several reads ran without the manager, but the warning is logged once.
    EXPECT_EQ(log.Count("ServicesManager is gone"), 1);
}
