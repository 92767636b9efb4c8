#include "ScenarioRun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using scenarios::ScenarioRun;
using scenarios::ScenarioTrace;
using json = nlohmann::json;

namespace {

// The Hivora scene with the furthest unlocked level `pass` (from 0) and these stored stars.
void StartHivora(ScenarioRun& run, int pass, const std::map<int, int>& stars = {})
{
    run.SetScene("Hivora");
    run.SetPref("pass_level", pass);
    for (const auto& [index, star] : stars)
        run.SetPref("level_" + std::to_string(index), star);
}

json Clicks(const std::vector<std::pair<double, std::string>>& clicks)
{
    json script = json::array();
    for (const auto& [t, target] : clicks)
        script.push_back({{"t", t}, {"action", "click"}, {"target", target}});
    return script;
}

std::vector<int> LoadedIndices(const ScenarioTrace& trace)
{
    std::vector<int> indices;
    for (const json& e : trace.Of("hivora_level_load"))
        indices.push_back(e["index"]);
    return indices;
}

std::map<std::string, int> PrefsWritten(const ScenarioTrace& trace)
{
    std::map<std::string, int> written;
    for (const json& e : trace.Of("pref_set"))
        if (e["value"].is_number_integer())
            written[e["key"]] = e["value"];
    return written;
}

std::vector<json> Pages(const ScenarioTrace& trace, const std::string& list)
{
    std::vector<json> pages;
    for (const json& e : trace.Of("level_page"))
        if (e["list"] == list)
            pages.push_back(e);
    return pages;
}

} // namespace

// A win opens the result panel, whose stars light one by one; a double tap on Next starts
// the following level once.
TEST(HivoraScreens, AWinLightsTheStarsAndNextStartsTheFollowingLevelOnce)
{
    ScenarioRun run("hivora-screens-win");
    StartHivora(run, 0);
    run.stopAtResult = false;
    const ScenarioTrace trace = run.Play(
        ScenarioRun::StrokeWithClicks("hivora-level-1.json", {{14.5, "ButtonNext"}, {14.55, "ButtonNext"}}), 15.5);

    ASSERT_EQ(trace.Result(), "WIN");
    const std::vector<json> stars = trace.Of("result_star");
    ASSERT_EQ(stars.size(), 3u);
    for (size_t i = 1; i < stars.size(); ++i)
        EXPECT_NEAR(stars[i]["time"].get<double>() - stars[i - 1]["time"].get<double>(), 0.7, 0.02);
    EXPECT_GT(stars[0]["time"].get<double>(), trace.TimeOf("result_panel"));
    EXPECT_EQ(LoadedIndices(trace), (std::vector<int>{0, 1}));
}

// A loss shows the lose panel and plays the same level again without a tap; nothing is stored.
TEST(HivoraScreens, ALossShowsTheLosePanelAndReplaysByItself)
{
    ScenarioRun run("hivora-screens-lose");
    StartHivora(run, 0);
    run.stopAtResult = false;
    const ScenarioTrace trace = run.PlayStroke("hivora-level-1-miss.json", 16.0);

    ASSERT_EQ(trace.Result(), "LOSE");
    const json panel = trace.First("result_panel");
    ASSERT_FALSE(panel.is_null());
    EXPECT_EQ(panel["win"], false);
    EXPECT_EQ(LoadedIndices(trace), (std::vector<int>{0, 0}));
    EXPECT_EQ(trace.Count("result_star"), 0u);
    EXPECT_FALSE(PrefsWritten(trace).count("level_0"));
}

// Skip pays with a rewarded advertisement: watched, the level counts one star, the next one
// (already in the list here, so the level list can start it) becomes the furthest and starts; not watched or not there
// (the notice says so), nothing changes; watched after the player has moved on to another level, it skips nothing. A
// second tap while one is asked for is ignored.
TEST(HivoraScreens, SkipOpensTheNextLevelOnlyForAWatchedAdvertisementOfThatLevel)
{
    struct Case
    {
        const char* name;
        json rewarded;
        std::vector<std::pair<double, std::string>> after;
        bool skipped;
        std::vector<int> loads;
        size_t requests; // a tap answered at once (no advertisement) lets the next one ask again
    };
    const json watched = {{"show", json::array({{{"duration", 1}, {"reward", "granted"}}})}};
    const Case cases[] = {
        {"watched", watched, {}, true, {0, 1}, 1},
        {"closed", {{"show", json::array({{{"duration", 1}, {"reward", "closed_early"}}})}}, {}, false, {0}, 1},
        {"none", {{"load", json::array({"no_fill"})}}, {}, false, {0}, 2},
        {"moved-on", watched, {{1.6, "ButtonHome"}, {1.8, "ButtonLevels"}, {2.0, "LevelButton2"}}, false, {0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioRun run(std::string("hivora-screens-skip-") + c.name);
        StartHivora(run, 0, {{1, 0}});
        run.SetSdkSim({{"mediation", {{"rewarded", c.rewarded}}}});
        run.stopAtResult = false;
        std::vector<std::pair<double, std::string>> clicks = {{1.5, "ButtonSkipGame"}, {1.55, "ButtonSkipGame"}};
        clicks.insert(clicks.end(), c.after.begin(), c.after.end());
        const ScenarioTrace trace = run.Play(Clicks(clicks), 5.0);

        size_t rewarded = 0, granted = 0;
        for (const json& e : trace.Of("ad_request"))
            rewarded += e["format"] == "rewarded";
        for (const json& e : trace.Of("ad_answer"))
            granted += e["format"] == "rewarded" && e["result"] == true;
        EXPECT_EQ(rewarded, c.requests);
        EXPECT_EQ(granted, c.rewarded == watched ? 1u : 0u) << "the reward came within the run";
        EXPECT_EQ(trace.Count("no_ads"), c.rewarded.contains("load") ? c.requests : 0u);
        EXPECT_EQ(trace.Count("skip"), c.skipped ? 1u : 0u);
        EXPECT_EQ(LoadedIndices(trace), c.loads);
        const std::map<std::string, int> written = PrefsWritten(trace);
        if (c.skipped) {
            EXPECT_EQ(written.at("level_0"), 1);
            EXPECT_EQ(written.at("pass_level"), 1);
        } else {
            for (const char* key : {"level_1", "pass_level"})
                EXPECT_FALSE(written.count(key)) << key;
            EXPECT_NE(written.count("level_0") ? written.at("level_0") : 0, 1) << "no star for a level not skipped";
        }
    }
}

// Home, then the level list: locks and stars, paging to the last level, and the list's back
// button works though the list holds the game at time scale 0; Play starts the level again.
TEST(HivoraScreens, TheLevelListPagesToLevelThreeHundredAndItsBackButtonNeverLocks)
{
    ScenarioRun run("hivora-screens-list");
    StartHivora(run, 2, {{0, 3}, {1, 2}, {2, 0}});
    run.stopAtResult = false;
    std::vector<std::pair<double, std::string>> clicks = {{0.5, "ButtonHome"}, {1.0, "ButtonLevels"}};
    for (int tap = 0; tap < 52; ++tap)
        clicks.emplace_back(1.5 + 0.02 * tap, "ButtonPageNext");
    clicks.emplace_back(3.0, "ButtonBackList");
    clicks.emplace_back(3.5, "ButtonPlay");
    const ScenarioTrace trace = run.Play(Clicks(clicks), 4.0);

    const std::vector<json> pages = Pages(trace, "levels");
    ASSERT_EQ(pages.size(), 50u) << "one drawing a page, and none past the last";
    EXPECT_EQ(pages.front()["page"], 0);
    EXPECT_EQ(pages.front()["stars"], json({3, 2, 0, -1, -1, -1}));
    EXPECT_EQ(pages.back()["page"], 49);
    EXPECT_EQ(pages.back()["levels"], json({294, 295, 296, 297, 298, 299}));
    size_t refused = 0;
    for (const json& e : trace.Of("script"))
        refused += e["target"] == "ButtonPageNext" && e["clicked"] == false;
    EXPECT_EQ(refused, 3u) << "the forward button is off on the last page";
    EXPECT_EQ(LoadedIndices(trace), (std::vector<int>{2, 2}));
    EXPECT_GT(trace.Of("hivora_level_load").back()["realtime"].get<double>(), 3.4);
}

// From Tumbla into Hivora and back, twice, through the home views and the level list: each mode
// starts where it was, and neither writes the other's progress.
TEST(HivoraScreens, BetweenTheModesBothKeepTheirProgress)
{
    ScenarioRun run("hivora-screens-modes");
    run.SetPref("WM_LEVEL", 5);
    run.SetPlayLevel(5);
    run.SetPref("pass_level", 3);
    for (int i = 0; i <= 3; ++i)
        run.SetPref("level_" + std::to_string(i), 2);
    run.stopAtResult = false;
    const ScenarioTrace trace = run.Play(Clicks({{0.5, "BtnMode"},
                                                 {1.5, "ButtonHome"},
                                                 {2.0, "ButtonTumbla"},
                                                 {3.0, "BtnMode"},
                                                 {4.0, "ButtonBackGame"},
                                                 {4.5, "ButtonMainMode"}}),
                                         6.0);

    std::vector<std::string> scenes;
    for (const json& e : trace.Of("scene_load"))
        scenes.push_back(e["scene"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"GamePlay", "Hivora", "GamePlay", "Hivora", "GamePlay"}));
    EXPECT_EQ(LoadedIndices(trace), (std::vector<int>{3, 3}));
    const std::vector<json> tumbla = trace.Of("level_load");
    ASSERT_EQ(tumbla.size(), 3u);
    for (const json& e : tumbla)
        EXPECT_EQ(e["level"], 5);
    const std::map<std::string, int> written = PrefsWritten(trace);
    for (const char* key : {"WM_LEVEL", "pass_level", "level_0", "level_3"})
        EXPECT_FALSE(written.count(key)) << key;
    EXPECT_GT(trace.events.back()["time"].get<double>() - tumbla.back()["time"].get<double>(), 1.0)
        << "the Tumbla game runs again after the list let the time stand still";
}

// A guarded button tapped twice in quick succession acts once.
TEST(HivoraScreens, GuardedButtonsIgnoreADoubleTap)
{
    struct Case
    {
        const char* target;
        std::vector<std::pair<double, std::string>> before;
        std::vector<int> loads;
    };
    const Case cases[] = {
        {"ButtonPlay", {{0.5, "ButtonHome"}}, {0, 0}},
        {"LevelButton2", {{0.5, "ButtonHome"}, {1.0, "ButtonLevels"}}, {0, 1}},
        {"ButtonReplayGame", {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ScenarioRun run(std::string("hivora-screens-double-") + c.target);
        StartHivora(run, 0, {{0, 1}, {1, 0}});
        run.stopAtResult = false;
        std::vector<std::pair<double, std::string>> clicks = c.before;
        clicks.emplace_back(1.5, c.target);
        clicks.emplace_back(1.55, c.target);
        const ScenarioTrace trace = run.Play(Clicks(clicks), 2.5);
        EXPECT_EQ(LoadedIndices(trace), c.loads);
    }
}

// Two controls of one panel never share a spot, so every button the player sees can be tapped:
// checked on each Hivora panel as it opens and on the shop and settings, which open from the
// home view and the play screen alike.
TEST(HivoraScreens, NoTwoButtonsOfAPanelOverlap)
{
    std::vector<std::string> overlaps;
    std::set<std::string> checked;
    auto check = [&] {
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        if (!canvas)
            return;
        for (int p = 0; p < canvas->transform().childCount(); ++p) {
            engine::GameObject& panel = canvas->transform().GetChild(p).gameObject();
            if (!panel.activeInHierarchy())
                continue;
            checked.insert(panel.name);
            std::vector<std::pair<std::string, engine::Rect>> boxes;
            for (engine::Selectable* control : panel.GetComponentsInChildren<engine::Selectable>())
                if (auto* box = control->gameObject().GetComponent<engine::RectTransform>())
                    boxes.emplace_back(control->gameObject().name, box->screenRect());
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    const engine::Rect& a = boxes[i].second;
                    const engine::Rect& b = boxes[j].second;
                    if (a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
                        overlaps.push_back(panel.name + ": " + boxes[i].first + " and " + boxes[j].first);
                }
        }
    };
    ScenarioRun run("hivora-screens-layout");
    StartHivora(run, 3, {{0, 3}, {1, 2}, {2, 1}});
    run.stopAtResult = false;
    run.onEvent = [&](const json& e) {
        if ((e["type"] == "hivora_panel" && e["show"] == true) || e["type"] == "script")
            check();
    };
    const ScenarioTrace trace = run.Play(Clicks({{0.5, "ButtonReplayGame"},
                                                 {1.5, "ButtonHome"},
                                                 {2.5, "ButtonLevels"},
                                                 {3.5, "ButtonBackList"},
                                                 {4.5, "ButtonFindingHome"},
                                                 {5.5, "ButtonBackFinding"},
                                                 {6.5, "ButtonHomeShop"},
                                                 {7.5, "ShopTabBg"},
                                                 {8.0, "ShopBtnClose"},
                                                 {9.0, "ButtonHomeSetting"},
                                                 {9.8, "SettingSound"},
                                                 {10.0, "SettingClose"},
                                                 {11.0, "ButtonPlay"},
                                                 {12.0, "ButtonSetting"},
                                                 {12.8, "SettingSound"}}),
                                         13.0);
    for (const char* panel : {"GamePlay", "Home", "SelectLevel", "FindingHome", "Shop", "Setting"})
        EXPECT_TRUE(checked.count(panel)) << panel;
    EXPECT_EQ(trace.Count("setting"), 2u) << "the settings work from either screen";
    EXPECT_EQ(overlaps, std::vector<std::string>{});
}
