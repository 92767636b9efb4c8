/*
 * Tests the content check that walks a level's machinery and reports settings that would break
 * play. One level holds both faulty and valid parts, and the full text of the errors is compared,
 * so wording, object path, field and order are all fixed by the test. Later runs change the
 * level's flag and the path given to the check.
 */
#include "game/tumbla/machinery/MachineryCheck.h"

#include "game/tumbla/actors/ActorTestScene.h"

#include "game/tumbla/flow/LevelInfo.h"
#include "game/tumbla/machinery/BombView.h"
#include "game/tumbla/machinery/ElevatorView.h"
#include "game/tumbla/machinery/GearView.h"
#include "game/tumbla/machinery/WheelView.h"

namespace {

using MachineryCheckTest = ActorTestScene;

// Joins the errors one per line in the order reported, so a single comparison covers them all.
std::string Messages(const engine::ContentErrors& errors)
{
    std::string out;
    for (const auto& e : errors)
        out += e.ToString() + "\n";
    return out;
}

} // namespace

TEST_F(MachineryCheckTest, EachBrokenRuleIsNamedWithItsObjectAndField)
{
    engine::GameObject& level = engine::GameObject::Create("Level 30");
    level.AddComponent<LevelInfo>();
    auto child = [&](const char* name) -> engine::GameObject& {
        return engine::GameObject::Create(name, &level.transform());
    };
    child("Wheel").AddComponent<WheelView>();
    child("Lift").AddComponent<ElevatorView>().speed = 0.0f;
    child("Lift 2").AddComponent<ElevatorView>().speed = -1.0f;
    BombView& bomb = child("Bomb").AddComponent<BombView>();
    BombView& other = child("Other").AddComponent<BombView>();
    // Only the bomb's entry for itself is an error. Bomb and Other naming each other is allowed.
    bomb.nearItem = {&other.transform(), &bomb.transform()};
    other.nearItem = {&bomb.transform()};
    child("Gear").AddComponent<GearView>().isSpin = true;
    // A gear that does not spin needs no flag in LevelInfo, so this one must not appear among the
    // errors.
    child("Swing").AddComponent<GearView>();

    engine::ContentErrors errors;
    CheckMachinery("Level/Level 30", level, errors);
    EXPECT_EQ(Messages(errors),
              "Level/Level 30: Level 30/Wheel: WheelView.rig: a wheel needs its rig, or the level never ends by rest\n"
              "Level/Level 30: Level 30/Lift: ElevatorView.speed: must be above 0, not 0\n"
              "Level/Level 30: Level 30/Lift 2: ElevatorView.speed: must be above 0, not -1\n"
              "Level/Level 30: Level 30/Bomb: BombView.nearItem: names the bomb itself\n"
              "Level/Level 30: Level 30/Gear: GearView.isSpin: a spinning gear needs isGearSpin in the level's "
              "LevelInfo\n");

    level.GetComponent<LevelInfo>()->isGearSpin = true;
    errors.clear();
    CheckMachinery("Machinery/Gears", level, errors);
    EXPECT_EQ(errors.size(), 4u) << "outside levels the gear rule does not apply";
    errors.clear();
    // With isGearSpin set, the level no longer breaks the gear rule, which leaves four of the five
    // errors: the wheel, both lifts and the bomb.
    CheckMachinery("Level/Level 30", level, errors);
    EXPECT_EQ(errors.size(), 4u) << Messages(errors);
}
