/*
 * Covers scripted input in two stages: reading a script from JSON text and playing it into the
 * engine's pointer. The parser tests check the error text for broken scripts and the way a stroke
 * is expanded into timed press, move and release actions. The player test feeds such a script to a
 * ScriptPlayer in a headless app, while a second system records the pointer frame by frame. The
 * recording is then compared with the points of the parsed script.
 */
#include "app/ScriptPlayer.h"

#include "support/HeadlessApp.h"

#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <ostream>

using app::Script;
using app::ScriptAction;

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of
// Vector2. Failed comparisons then show coordinates instead of raw bytes.
void PrintTo(const Vector2& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ")";
}
} // namespace engine

TEST(Script, BrokenScriptsNameTheFaultyActionAndField)
{
    const struct
    {
        const char* text;
        // Only a part of the expected message. Actions and stroke points are counted from zero, so
        // "action 1" is the second in the list. Some cases sit at the edge of a limit: 3e38 still
        // fits a float but breaks the coordinate bound, 1e39 does not fit at all, and a stroke at
        // 999999 lasting 2 seconds ends at 1000001, past the limit of 1e+06 although its start is
        // allowed.
        const char* error;
    } cases[] = {
        {R"({"t": 1})", "a script is a JSON list"},
        {"[\n  {\"t\": 0, \"action\": \"quit\"},\n  {\"t\" 1}\n]", "line 3, column"},
        {R"([{"t": 1, "action": "jump"}])", "action 0 (jump): unknown action 'jump'"},
        {R"([{"t": 0, "action": "quit"}, {"t": 1, "action": "press"}])", "action 1 (press): needs a position"},
        {R"([{"action": "quit"}])", "action 0 (quit): needs \"t\""},
        {R"([{"t": 0}])", "action 0: needs \"action\""},
        {R"([{"t": -1, "action": "quit"}])", "action 0 (quit): \"t\" must be a number of seconds from 0 to 1e+06"},
        {R"([{"t": 1e300, "action": "quit"}])", "\"t\" must be a number of seconds"},
        {R"([{"t": "1", "action": "quit"}])", "\"t\" must be a number of seconds"},
        {R"([{"t": 0, "action": 5}])", "action 0: \"action\" must be a string, got 5"},
        {R"([{"t": 0, "action": "click", "target": 5}])", "action 0 (click): \"target\" must be a string, got 5"},
        {R"([{"t": 0, "action": "click"}])", "click needs a \"target\""},
        {R"([{"t": 0, "action": "key", "key": 5}])", "action 0 (key): \"key\" must be a string"},
        {R"([{"t": 0, "action": "key", "key": "Banana"}])", "unknown key 'Banana'"},
        {R"([{"t": 0, "action": "focus"}])", "needs \"value\""},
        {R"([{"t": 0, "action": "focus", "value": 1}])", "needs \"value\""},
        {R"([{"t": 0, "action": "press", "x": 1}])", "x and y must both be numbers"},
        {R"([{"t": 0, "action": "press", "x": "1", "y": 2}])", "action 0 (press): \"x\": expected a number, got \"1\""},
        {R"([{"t": 0, "action": "press", "x": 1e39, "y": 2}])", "\"x\": expected a number between"},
        {R"([{"t": 0, "action": "move", "world": [0, -1e39]}])", "\"world\": expected a number between"},
        {R"([{"t": 0, "action": "move", "world": [3e38, 0]}])", "\"world\": expected a coordinate within 1e+06"},
        {R"([{"t": 0, "action": "press", "x": 0, "y": -1000001}])", "\"y\": expected a coordinate within 1e+06"},
        {R"([{"t": 0, "action": "move", "screen": {"x": 1}}])", "\"screen\" must be [x, y]"},
        {R"([{"t": 0, "action": "stroke", "points": [[1, 2], [3]]}])", "stroke point 1 must be [x, y]"},
        {R"([{"t": 0, "action": "stroke", "points": [[1, 2], [3, 1e39]]}])", "stroke point 1: expected a number"},
        {R"([{"t": 0, "action": "stroke", "points": [], "duration": 1}])", "a stroke needs"},
        {R"([{"t": 0, "action": "stroke", "points": [[0, 0]], "duration": "x"}])",
         "action 0 (stroke): \"duration\" must be a number of seconds"},
        {R"([{"t": 0, "action": "stroke", "points": [[0, 0]], "duration": -1}])", "\"duration\" must be"},
        {R"([{"t": 999999, "action": "stroke", "points": [[0, 0]], "duration": 2}])", "the stroke ends after 1e+06"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy this check.
        std::string error;
        EXPECT_FALSE(Script::FromText(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n gave: " << error;
    }
}

// Three points make two segments, so a duration of 0.5 puts them 0.25 apart: press at 1.0, moves
// at 1.25 and 1.5. The release follows 0.1 after the last point, at 1.6.
TEST(Script, StrokesExpandIntoPressMovesAndReleaseSortedByTime)
{
    std::string error;
    auto script = Script::FromText(R"([
        {"t": 2.0, "action": "quit"},
        {"t": 1.0, "action": "stroke", "points": [[0, 0], [10, 0], [20, 0]], "duration": 0.5},
        {"t": 1.0, "action": "network", "value": false}
    ])",
                                   error);
    ASSERT_TRUE(script) << error;
    using K = ScriptAction::Kind;
    std::vector<std::pair<double, K>> got;
    for (const auto& a : script->actions)
        got.emplace_back(a.t, a.kind);
    // Press and Network share the time 1.0 and keep the order they have in the text, while quit,
    // written first, moves to the end. Times are compared exactly, without a tolerance.
    const std::vector<std::pair<double, K>> expected = {{1.0, K::Press}, {1.0, K::Network}, {1.25, K::Move},
                                                        {1.5, K::Move},  {1.6, K::Release}, {2.0, K::Quit}};
    EXPECT_EQ(got, expected);
    // Index 2 is the first move, which carries the middle point of the stroke.
    EXPECT_EQ(script->actions[2].position, engine::Vector2(10, 0));
}

namespace {

// What the game sees of the pointer, frame by frame.
struct PointerFrame
{
    bool down, held, up;
    engine::Vector2 position;
};

// Samples the input as a game system would, once at the start of a frame. Frames without any
// pointer activity are left out, so the first record should be the press and the last one the
// release.
class PointerRecorder final : public engine::RuntimeSystem
{
public:
    void OnFrameStart() override
    {
        const auto& input = engine::Runtime::Current().input();
        if (input.PointerDown() || input.PointerHeld() || input.PointerUp())
            frames.push_back({input.PointerDown(), input.PointerHeld(), input.PointerUp(), input.PointerPosition()});
    }
    std::vector<PointerFrame> frames;
};

} // namespace

// The game samples the pointer once a frame: every point of a stroke must be seen while the
// finger is still down, however close in time the points are, and the release comes after.
TEST(ScriptPlayer, EveryPointOfAStrokeIsDrawnBeforeTheRelease)
{
    const struct
    {
        const char* name;
        const char* points;
        // In seconds. The last case spreads three segments over 0.01 s, about 3 ms each, so
        // several points fall due within a single frame.
        double duration;
    } cases[] = {
        {"three points over half a second", "[[0, 0], [10, 0], [20, 0]]", 0.5},
        {"two points", "[[0, 0], [30, 40]]", 0.5},
        {"duration zero", "[[0, 0], [10, 0], [20, 5]]", 0.0},
        {"points closer than a frame", "[[0, 0], [5, 0], [9, 0], [12, 0]]", 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::string text = std::string(R"([{"t": 0.1, "action": "stroke", "points": )") + c.points +
                                 ", \"duration\": " + std::to_string(c.duration) + "}]";
        auto script = Script::FromText(text, error);
        ASSERT_TRUE(script) << error;
        // The expected path comes from the parsed script: what is not the release is a press or a
        // move and carries a point. It has to be collected before the script is moved into the
        // player.
        std::vector<engine::Vector2> points;
        for (const auto& a : script->actions)
            if (a.kind != ScriptAction::Kind::Release)
                points.push_back(a.position);

        testing_support::HeadlessApp app;
        app.runtime.AddSystem<app::ScriptPlayer>(std::move(*script));
        auto& recorder = app.runtime.AddSystem<PointerRecorder>();
        // The slowest stroke starts at 0.1, reaches its last point at 0.6 and is released at 0.7,
        // so one second leaves room for the end.
        app.RunSeconds(1.0);

        // Consecutive frames at the same position collapse into one point, since a finger may rest
        // for several frames. Release frames are left out on purpose: a point first seen at the
        // release was never drawn and must show up as missing.
        std::vector<engine::Vector2> drawn;
        for (const auto& f : recorder.frames)
            if (!f.up && (drawn.empty() || drawn.back() != f.position))
                drawn.push_back(f.position);
        EXPECT_EQ(drawn, points);
        ASSERT_FALSE(recorder.frames.empty());
        EXPECT_TRUE(recorder.frames.front().down);
        EXPECT_TRUE(recorder.frames.back().up);
        // The release must not jump elsewhere; it happens where the finger last was.
        EXPECT_EQ(recorder.frames.back().position, points.back());
        EXPECT_EQ(std::count_if(recorder.frames.begin(), recorder.frames.end(), [](auto& f) { return f.up; }), 1);
    }
}
