#include "ScenarioRun.h"

#include "engine/content/JsonReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using scenarios::ScenarioRun;
using scenarios::ScenarioTrace;
using json = nlohmann::json;

namespace {

std::vector<int> LevelsWithHints()
{
    std::vector<int> levels;
    for (int level = 1; level <= 90; ++level)
        if (std::filesystem::exists(std::string(TUMBLA_CONTENT_DIR) + "/Level/Hints/Hint " + std::to_string(level) +
                                    ".json"))
            levels.push_back(level);
    return levels;
}

json HintOf(int level)
{
    std::ifstream in(std::string(TUMBLA_CONTENT_DIR) + "/Level/Hints/Hint " + std::to_string(level) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    std::string error;
    EXPECT_TRUE(engine::JsonReader::Parse(text.str(), doc, error)) << error;
    return doc;
}

} // namespace

class HintScenario : public ::testing::TestWithParam<int>
{};

// The hint of a level is a stroke known to win: drawn along its markers, at the pace of the
// hint's own hand, it wins the level. A level whose machines start switched off is still played
// with the taps of its winning stroke: those the blinking items ask for, not the hint.
TEST_P(HintScenario, DrawingTheHintPathWinsTheLevel)
{
    const int level = GetParam();
    const json hint = HintOf(level);
    json markers = json::array();
    for (const json& child : hint["children"])
        if (child["name"] == "ContentPos")
            for (const json& point : child["children"])
                markers.push_back({point["position"][0], point["position"][1]});
    ASSERT_GE(markers.size(), 2u);
    json script = json::array({{{"t", 0.5}, {"action", "stroke"}, {"world", markers}, {"duration", 0.6}}});
    std::ifstream stored(ScenarioRun::StrokesDir() / ("level-" + std::to_string(level) + ".json"));
    for (const json& action : json::parse(stored))
        if (action["action"] == "press" || action["action"] == "release")
            script.push_back(action);

    ScenarioRun run("hint-" + std::to_string(level));
    run.SetPlayLevel(level);
    const ScenarioTrace trace = run.Play(script, 14.0);
    EXPECT_EQ(trace.Result(), "WIN");
}

INSTANTIATE_TEST_SUITE_P(Levels, HintScenario, ::testing::ValuesIn(LevelsWithHints()),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });
