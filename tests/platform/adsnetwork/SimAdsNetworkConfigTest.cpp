/*
 * Parses scripted behaviour for the simulated ads network, then feeds in malformed input and
 * checks that the error names the member at fault.
 */
#include "platform/adsnetwork/SimAdsNetworkConfig.h"

#include <gtest/gtest.h>

using platform::SimAdsNetworkConfig;

TEST(SimAdsNetworkConfig, ReadsItsScriptsAndNamesTheMemberThatIsWrong)
{
    std::string error;
    auto config = SimAdsNetworkConfig::FromJson(nlohmann::json::parse(R"({
        "init": "never", "appOpenLoad": ["error", {"result": "fill", "latency": 12}],
        "appOpenShow": "double_close", "responseInfo": false, "valueMicros": 20})"),
                                                error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->init, "never");
    // Each call to Next moves the script on by one step. An entry may be a plain result name or an
    // object that also carries a latency, so the second call returns the object with 12.
    EXPECT_EQ(config->appOpenLoad.Next().result, "error");
    EXPECT_EQ(config->appOpenLoad.Next().latency, 12.0);
    EXPECT_EQ(config->appOpenShow.Next().result, "double_close");
    EXPECT_FALSE(config->responseInfo);

    // Each bad input is paired with a fragment the message must contain. A single text counts as a
    // script of one step, so "maybe" is reported at index 0.
    const std::pair<const char*, const char*> bad[] = {
        {R"([])", "adsnetwork: expected an object"},
        {R"({"appOpenLoad": "maybe"})", "appOpenLoad[0]"},
        {R"({"appOpenShow": [{"duration": -1}]})", "duration"},
        {R"({"responseInfo": 1})", "responseInfo"},
        {R"({"valueMicros": -5})", "valueMicros"},
    };
    for (const auto& [json, names] : bad) {
        error.clear();
        EXPECT_FALSE(SimAdsNetworkConfig::FromJson(nlohmann::json::parse(json), error)) << json;
        EXPECT_NE(error.find(names), std::string::npos) << json << ": " << error;
    }
}
