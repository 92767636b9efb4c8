#include "app/ScriptPlayer.h"

#include <gtest/gtest.h>

using app::Script;
using app::ScriptAction;

TEST(Script, BrokenScriptsNameTheFaultyAction)
{
    const struct
    {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"t": 1})", "a script is a JSON list"},
        {R"([{"t": 1, "action": "jump"}])", "action 0: unknown action 'jump'"},
        {R"([{"t": -1, "action": "quit"}])", "action 0: \"t\""},
        {R"([{"t": 0, "action": "quit"}, {"t": 1, "action": "press"}])", "action 1: needs a position"},
        {R"([{"t": 0, "action": "press", "x": 1}])", "x and y must both be numbers"},
        {R"([{"t": 0, "action": "click"}])", "click needs a \"target\""},
        {R"([{"t": 0, "action": "key", "key": "Banana"}])", "unknown key 'Banana'"},
        {R"([{"t": 0, "action": "focus"}])", "needs \"value\""},
        {R"([{"t": 0, "action": "stroke", "points": [[1, 2], [3]]}])", "stroke point 1"},
        {R"([{"t": 0, "action": "stroke", "points": [], "duration": 1}])", "a stroke needs"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(Script, StrokesExpandIntoPressMovesAndReleaseSortedByTime)
{
    std::string error;
    auto script = Script::Parse(nlohmann::json::parse(R"([
        {"t": 2.0, "action": "quit"},
        {"t": 1.0, "action": "stroke", "points": [[0, 0], [10, 0], [20, 0]], "duration": 0.5},
        {"t": 1.0, "action": "network", "value": false}
    ])"),
                                error);
    ASSERT_TRUE(script) << error;
    using K = ScriptAction::Kind;
    std::vector<std::pair<double, K>> got;
    for (const auto& a : script->actions)
        got.emplace_back(a.t, a.kind);
    const std::vector<std::pair<double, K>> expected = {{1.0, K::Press}, {1.0, K::Network}, {1.25, K::Move},
                                                        {1.5, K::Move},  {1.5, K::Release}, {2.0, K::Quit}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(script->actions[2].position, engine::Vector2(10, 0));
}
