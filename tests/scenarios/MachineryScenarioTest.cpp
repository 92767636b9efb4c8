/*
 * Plays the stored winning strokes of levels with machinery and checks what the trace says about
 * cause, order and timing. Most tests get their trace from PlayStored, which loads the stroke and
 * plays it in a fresh run; the lift test sets up its own run because it has to look at live
 * objects in mid-play. A win is asserted before the details, so the times compared come from a run
 * that reached its end.
 */
#include "ScenarioRun.h"

#include "game/tumbla/machinery/ElevatorView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using scenarios::ScenarioRun;
using scenarios::ScenarioTrace;
using json = nlohmann::json;

namespace {

// A missing file makes parse throw, which fails the test that asked for it.
json StoredStroke(int level)
{
    std::ifstream in(ScenarioRun::StrokesDir() / ("level-" + std::to_string(level) + ".json"));
    return json::parse(in);
}

// The run ends with this function; callers keep only the returned trace and can't reach the
// level's objects any more.
ScenarioTrace PlayLevel(int level, const json& script, const std::string& name)
{
    ScenarioRun run(name);
    run.SetPlayLevel(level);
    return run.Play(script, 14.0);
}

ScenarioTrace PlayStored(int level)
{
    return PlayLevel(level, StoredStroke(level), "machinery-" + std::to_string(level));
}

// Seconds from one event to the other: 4.0 and 5.5 give 1.5. The result is negative if `to` came
// first, so a lower bound above zero also checks the order.
double Gap(const ScenarioTrace& trace, const std::string& from, const std::string& to)
{
    return trace.TimeOf(to) - trace.TimeOf(from);
}

} // namespace

TEST(MachineryScenario, TheFuseBurnsOneAndAHalfSecondsAndTheBlastReachesTheNeighbourPointThreeLater)
{
    const ScenarioTrace trace = PlayStored(9);
    ASSERT_EQ(trace.Result(), "WIN");
    EXPECT_EQ(trace.First("bomb_fuse")["by"], "Dot");
    // The tolerance accepts 1.48 to 1.52 seconds.
    EXPECT_NEAR(Gap(trace, "bomb_fuse", "bomb_explode"), 1.5, 0.02);
    EXPECT_NEAR(Gap(trace, "bomb_explode", "enemy_break"), 0.3, 0.02);
    EXPECT_EQ(trace.First("enemy_break")["by"], "Bomb");
}

TEST(MachineryScenario, TheBlastOpensTheDoorAndTheBodyRollsThrough)
{
    const ScenarioTrace trace = PlayStored(18);
    ASSERT_EQ(trace.Result(), "WIN");
    // The door must open at the very moment of the blast. The enemy breaks more than half a second
    // later and by "Dot", which shows that the rolling body did it and not the bomb.
    EXPECT_NEAR(Gap(trace, "bomb_explode", "door_open"), 0.0, 1e-6);
    EXPECT_GT(Gap(trace, "door_open", "enemy_break"), 0.5);
    EXPECT_EQ(trace.First("enemy_break")["by"], "Dot");
}

// Switched-off items hold the end-check timer: its log line comes only once the tap is in.
TEST(MachineryScenario, TheEndCheckWaitsForTheTap)
{
    for (int level : {11, 16, 19}) {
        const ScenarioTrace trace = PlayStored(level);
        ASSERT_EQ(trace.Result(), "WIN") << level;
        const double on = trace.TimeOf("item_on");
        // The tap has to come after the release, or there would be no wait to observe.
        ASSERT_GT(on, trace.TimeOf("body_released")) << level;
        for (const json& e : trace.Of("log")) {
            // rfind with position 0 is a starts-with test. For level 11 it picks the log lines
            // that begin with "11" and four spaces; other messages are passed over.
            if (e["message"].get<std::string>().rfind(std::to_string(level) + "    ", 0) == 0) {
                EXPECT_GE(e["time"].get<double>(), on - 1e-9) << level;
            }
        }
    }
}

TEST(MachineryScenario, TheTappedWheelRollsIntoTheGrumpAndLightsABomb)
{
    const ScenarioTrace rolled = PlayStored(11);
    ASSERT_EQ(rolled.Result(), "WIN");
    EXPECT_GT(rolled.TimeOf("enemy_break"), rolled.TimeOf("item_on"));
    // A second level shows the other use of a wheel: here the fuse must name the wheel, not the
    // body, as what lit it.
    const ScenarioTrace lit = PlayStored(20);
    ASSERT_EQ(lit.Result(), "WIN");
    EXPECT_EQ(lit.First("bomb_fuse")["by"], "Wheel");
}

// The grump riding the lift bumps the bomb: the fuse lights and the lift turns back down at once
// after its pause instead of climbing on to its top.
TEST(MachineryScenario, ABombLitByARidingGrumpSendsTheLiftBack)
{
    ScenarioRun run("machinery-19-lift");
    run.SetPlayLevel(19);
    // Filled in by the callback during play and checked afterwards. If the lift is never found,
    // both keep these values and the two checks at the end fail, since 0 is not below -3.2.
    float platformAtBlast = 0.0f;
    bool headingDown = false;
    run.onEvent = [&](const json& e) {
        if (e["type"] != "bomb_explode")
            return;
        engine::GameObject* lift = engine::GameObject::Find("Lift");
        ElevatorView* view = lift ? lift->GetComponent<ElevatorView>() : nullptr;
        if (!view || !view->elevator)
            return;
        // Read at the moment of the blast, because the position and direction of the lift aren't
        // taken from the trace.
        platformAtBlast = view->elevator->position().y;
        headingDown = view->IsMoveNegative();
    };
    const ScenarioTrace trace = run.PlayStroke("level-19.json");
    ASSERT_EQ(trace.Result(), "WIN");
    EXPECT_EQ(trace.First("bomb_fuse")["by"], "EnemyCeiling");
    EXPECT_TRUE(headingDown);
    EXPECT_LT(platformAtBlast, -3.2f) << "turned back at the bump, 0.3 s later, not at the top";
}

TEST(MachineryScenario, GearsSwingAndSpinTheBody)
{
    const ScenarioTrace swing = PlayStored(15);
    ASSERT_EQ(swing.Result(), "WIN");
    EXPECT_EQ(swing.First("gear_take")["spin"], false);
    // The gear may take the body at the instant of release, so equal times pass.
    EXPECT_GE(swing.TimeOf("gear_take"), swing.TimeOf("body_released"));
    const ScenarioTrace spin = PlayStored(17);
    ASSERT_EQ(spin.Result(), "WIN");
    EXPECT_EQ(spin.First("gear_take")["spin"], true);
    EXPECT_EQ(spin.First("enemy_break")["by"], "Gear");
}

TEST(MachineryScenario, PortalsShiftTheBodyByTheirOffset)
{
    // The offset each level's portals must add to the body. On level 14 a body entering at (x, y)
    // leaves at (x + 5.05, y + 1.2).
    const struct
    {
        int level;
        double dx;
        double dy;
    } cases[] = {{14, 5.05, 1.2}, {21, -0.1, -2.6}};
    for (const auto& c : cases) {
        const ScenarioTrace trace = PlayStored(c.level);
        ASSERT_EQ(trace.Result(), "WIN") << c.level;
        // Exactly one jump: a body sent straight back by the exit portal would count twice.
        ASSERT_EQ(trace.Count("teleport"), 1u) << c.level;
        EXPECT_NEAR(trace.First("teleport")["dx"].get<double>(), c.dx, 1e-4) << c.level;
        EXPECT_NEAR(trace.First("teleport")["dy"].get<double>(), c.dy, 1e-4) << c.level;
    }
}

TEST(MachineryScenario, TheBodyBreaksTheIceAndTheFanCarriesIt)
{
    const ScenarioTrace ice = PlayStored(12);
    ASSERT_EQ(ice.Result(), "WIN");
    EXPECT_EQ(ice.First("ice_break")["by"], "Dot");
    EXPECT_GT(Gap(ice, "ice_break", "enemy_break"), 0.5) << "the body drops only once the ice has gone";
    // For the fan the win itself is the only check.
    EXPECT_EQ(PlayStored(13).Result(), "WIN");
}
