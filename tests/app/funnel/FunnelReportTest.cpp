/*
 * Checks the rules of the ad funnel on hand-written event lists, then the parsers and options that
 * set up a simulated run. GoodRun supplies a list that keeps all the rules, and the tests damage
 * copies of it to see that FunnelReport::FromEvents or the RunFunnel command notices. The later
 * tests feed JSON text to SdkSim::Parse and Script::Parse, which return an empty optional and fill
 * an error string on bad input, and check where the remote config address is taken from.
 */
#include "app/FunnelReport.h"
#include "app/ScriptPlayer.h"
#include "app/SdkSetup.h"
#include "app/SdkSim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <cstdlib>

#include <unistd.h>

using app::FunnelReport;
using nlohmann::json;

namespace {

// One rewarded request that is shown, rewarded and closed, with a load, a retry and revenue.
std::vector<json> GoodRun()
{
    // The order matters, because the tests below edit this list by index: 1 is the retry, 3 the
    // request, 7 the reward event, 8 the grant, 9 the answer, and the closing of the show comes
    // last. An event added in the middle shifts those edits.
    return {
        {{"type", "ad_event"}, {"format", "rewarded"}, {"event", "load_failed"}, {"show", 0}},
        {{"type", "ad_retry"}, {"format", "rewarded"}, {"attempt", 1}, {"delay", 2}},
        {{"type", "ad_event"}, {"format", "rewarded"}, {"event", "loaded"}, {"show", 0}},
        {{"type", "ad_request"}, {"format", "rewarded"}, {"request", 1}, {"placement", "skip"}},
        {{"type", "ad_show"}, {"format", "rewarded"}, {"show", 1}, {"request", 1}, {"state", "requested"}},
        {{"type", "ad_show"}, {"format", "rewarded"}, {"show", 1}, {"request", 1}, {"state", "displayed"}},
        {{"type", "ad_revenue"}, {"format", "rewarded"}, {"revenue", 0.25}, {"valid", true}},
        {{"type", "ad_event"}, {"format", "rewarded"}, {"event", "reward"}, {"show", 1}},
        {{"type", "reward_granted"}, {"placement", "skip"}, {"request", 1}, {"show", 1}},
        {{"type", "ad_answer"}, {"format", "rewarded"}, {"request", 1}, {"result", true}, {"show", 1}},
        {{"type", "ad_show"}, {"format", "rewarded"}, {"show", 1}, {"request", 1}, {"state", "closed"}},
    };
}

} // namespace

TEST(FunnelReport, AGoodRunPassesAndCountsEachStep)
{
    const FunnelReport report = FunnelReport::FromEvents(GoodRun());
    EXPECT_TRUE(report.breaches.empty());
    const auto& row = report.formats.at("rewarded");
    EXPECT_EQ(row.requested, 1);
    // The load_failed event must not count here: the run has one failure and one success.
    EXPECT_EQ(row.loaded, 1);
    EXPECT_EQ(row.displayed, 1);
    EXPECT_EQ(row.closed, 1);
    EXPECT_EQ(row.rewarded, 1);
    EXPECT_DOUBLE_EQ(row.revenue, 0.25);
}

TEST(FunnelReport, EachBrokenRuleIsReported)
{
    const json doubleGrant = {{"type", "reward_granted"}, {"placement", "skip"}, {"request", 1}, {"show", 1}};
    // Each case plants one fault and gives a fragment of the breach text it must cause. Erasing
    // index 3, for example, removes the request while the shows and the answer still refer to
    // request 1, hence "never made". The double grant goes in before the last event, so that the
    // show is still open when it happens.
    const struct
    {
        const char* why;
        std::function<void(std::vector<json>&)> plant;
        const char* breach;
    } cases[] = {
        {"double grant", [&](auto& e) { e.insert(e.end() - 1, doubleGrant); }, "granted its reward more than once"},
        {"grant before the reward event", [](auto& e) { std::swap(e[7], e[8]); }, "without a reward event"},
        {"answered twice", [](auto& e) { e.push_back(e[9]); }, "answered more than once"},
        {"never answered", [](auto& e) { e.erase(e.begin() + 9); }, "never answered"},
        {"show left open", [](auto& e) { e.pop_back(); }, "left open"},
        {"back-off too long", [](auto& e) { e[1]["delay"] = 128; }, "outside 2 to 64 s"},
        {"answer to no request", [](auto& e) { e.erase(e.begin() + 3); }, "never made"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that faults do not add up.
        auto events = GoodRun();
        c.plant(events);
        const FunnelReport report = FunnelReport::FromEvents(events);
        // Must stop the test when the list is empty, since the message further down calls front()
        // on it.
        ASSERT_FALSE(report.breaches.empty()) << c.why;
        bool found = false;
        // One fault may break several rules, so it is enough that the expected breach is somewhere
        // among those reported.
        for (const auto& b : report.breaches)
            found = found || b.find(c.breach) != std::string::npos;
        EXPECT_TRUE(found) << c.why << ": " << report.breaches.front();
    }
}

TEST(FunnelReport, TheCommandExitsOneOnABreachAndThreeOnAnUnreadableTrace)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tumbla-funnel-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Writes one JSON object per line. The stream closes when the lambda returns, so the file is
    // complete before RunFunnel opens it.
    auto write = [&](const std::string& name, const std::vector<json>& events) {
        std::ofstream out(dir / name);
        for (const auto& e : events)
            out << e.dump() << '\n';
        return (dir / name).string();
    };
    auto planted = GoodRun();
    // Repeats the grant at index 8 just before the closing event, the same fault as "double grant"
    // above.
    planted.insert(planted.end() - 1, planted[8]);
    std::ostringstream out, err;
    EXPECT_EQ(app::RunFunnel(write("good.jsonl", GoodRun()), out, err), 0);
    // Checked before the other runs because they write to the same stream; here the text can only
    // come from the good run.
    EXPECT_NE(out.str().find("every rule holds"), std::string::npos);
    EXPECT_EQ(app::RunFunnel(write("planted.jsonl", planted), out, err), 1);
    EXPECT_EQ(app::RunFunnel((dir / "missing.jsonl").string(), out, err), 3);
    // The first line lacks its closing brace and the second is no JSON at all. The unnamed stream
    // closes at the end of the statement, before the file is read.
    std::ofstream(dir / "broken.jsonl") << "{\"type\": \"ad_request\"\nnot json\n";
    EXPECT_EQ(app::RunFunnel((dir / "broken.jsonl").string(), out, err), 3);
    std::filesystem::remove_all(dir);
}

TEST(SdkSim, SectionsAreCheckedAndNamedInTheError)
{
    const struct
    {
        const char* text;
        const char* error; // empty: valid
    } cases[] = {
        {R"({})", ""},
        {R"({"offline": true, "analytics": {"init": "late"}, "consent": {"required": true, "answer": "player"},
             "review": {"requestError": 3},
             "mediation": {"init": "never", "rewarded": {"load": ["fill", {"result": "no_fill", "latency": 2}],
               "show": [{"result": "ok", "reward": "late", "close": "player"}], "revenue": [0.1, "NaN", -1, 1e300]}}})",
         ""},
        {R"({"mediation": {"rewarded": {"show": [{"reward": "maybe"}]}}})", "mediation.rewarded: show[0]"},
        {R"({"mediation": {"interstitial": {"load": [{"latency": -1}]}}})", "latency"},
        {R"({"mediation": {"banner": {"revenue": ["lots"]}}})", "revenue[0]"},
        {R"({"consent": {"required": "yes"}})", "consent"},
        {R"({"review": {"launchError": 9}})", "review"},
        {R"({"analytics": {"init": "soon"}})", "analytics"},
        {R"({"ads": {}})", "unknown section 'ads'"},
        {R"([])", "JSON object"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto sim = app::SdkSim::Parse(json::parse(c.text), error);
        // Success must go together with an empty expected error; for a refused text the message
        // must also contain the fragment that points to the fault.
        EXPECT_EQ(sim.has_value(), std::string(c.error).empty()) << c.text << " " << error;
        if (!sim) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(SdkScript, ThePlayerCanCloseTheAdAndAnswerTheConsentSheet)
{
    std::string error;
    const auto script = app::Script::Parse(json::parse(R"([
        {"t": 1, "action": "ad_close"},
        {"t": 2, "action": "consent", "value": false}
    ])"),
                                           error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->actions[0].kind, app::ScriptAction::Kind::AdClose);
    EXPECT_EQ(script->actions[1].kind, app::ScriptAction::Kind::Consent);
    EXPECT_FALSE(script->actions[1].value);
    // This entry has neither a time nor a value, and a consent action like that must be refused.
    EXPECT_FALSE(app::Script::Parse(json::parse(R"([{"action": "consent"}])"), error));
}

TEST(SdkOptions, TheCommandLineAddressWinsOverTheEnvironment)
{
    // The environment belongs to the whole process, so the variable is cleared first, against a
    // value inherited from the shell, and again at the end for the tests that follow.
    app::SdkOptions options;
    ::unsetenv("TUMBLA_REMOTE_CONFIG_URL");
    EXPECT_EQ(app::RemoteConfigUrl(options), ""); // none: stored values and defaults
    ::setenv("TUMBLA_REMOTE_CONFIG_URL", "http://127.0.0.1:9/env", 1);
    EXPECT_EQ(app::RemoteConfigUrl(options), "http://127.0.0.1:9/env");
    // The variable is still set at this point, so both sources compete and the option has to win.
    options.remoteConfigUrl = "http://127.0.0.1:9/flag";
    EXPECT_EQ(app::RemoteConfigUrl(options), "http://127.0.0.1:9/flag");
    ::unsetenv("TUMBLA_REMOTE_CONFIG_URL");
}
