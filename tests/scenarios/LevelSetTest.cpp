/*
 * Loads the level templates one after another, adds up which elements they use, and checks that
 * the set as a whole still covers them. Nothing is played: the objects are inspected as loaded.
 * The counters run across all levels, so an element may leave one level as long as enough of it
 * remains in others. The game has to be registered, the runtime created and the content root set
 * before the first template is loaded.
 */
#include "app/GameSetup.h"

#include "game/tumbla/actors/AllianceView.h"
#include "game/tumbla/actors/CheckEnemyFail.h"
#include "game/tumbla/actors/EnemyView.h"
#include "game/tumbla/flow/CheckEnd.h"
#include "game/tumbla/flow/FRICTION_TYPE.h"
#include "game/tumbla/flow/LevelInfo.h"
#include "game/tumbla/flow/NoCheckVelocity.h"
#include "game/tumbla/machinery/BombView.h"
#include "game/tumbla/machinery/DoorView.h"
#include "game/tumbla/machinery/ElevatorView.h"
#include "game/tumbla/machinery/FanController.h"
#include "game/tumbla/machinery/GearView.h"
#include "game/tumbla/machinery/IceTrigger.h"
#include "game/tumbla/machinery/Teleport.h"
#include "game/tumbla/machinery/WheelView.h"

#include "engine/content/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

// What the level set uses, over every level template of the content folder.
struct LevelSetUse
{
    int levels = 0;
    // A set, because only the distinct friction types matter, not how many levels use each.
    std::set<FRICTION_TYPE> frictions;
    int withoutLevelInfo = 0;
    int chains = 0;         // enemies with nearEnemy
    int breakEachOther = 0; // enemies with isDestroyWhenCollisionOtherEnemy
    int fallingEnemies = 0; // tagged "EnemyGravity", for the kill surfaces
    int bigEnemies = 0;     // at least 1.5 times the plain grump's size
    int allies = 0;
    int killSurfaces = 0;
    int endVolumes = 0;
    int noRestMarkers = 0;
    int gears = 0; // objects tagged "Gear"
    int enemylessLevels = 0;
    int bombs = 0;
    int bombChains = 0; // bombs with nearItem
    int doors = 0;
    int tweenElevators = 0;
    int velocityElevators = 0;
    int switchedOffItems = 0;
    int wheels = 0;
    int swingGears = 0;
    int spinGears = 0;
    int fans = 0;
    int ice = 0;
    int teleports = 0;

    // Returns int rather than size_t so that the sums and the literals they are compared with have
    // the same signedness.
    template <typename T> static int Count(engine::GameObject& root)
    {
        return static_cast<int>(root.GetComponentsInChildren<T>(true).size());
    }

    // Takes the root of one level and must be called once per level, since it only ever adds to
    // the counters.
    void Add(engine::GameObject& root)
    {
        ++levels;
        if (auto* info = root.GetComponent<LevelInfo>())
            frictions.insert(info->frictionType);
        else
            ++withoutLevelInfo;
        const auto enemies = root.GetComponentsInChildren<EnemyView>(true);
        // Counts levels, not enemies: a level adds 1 here only when its list is empty.
        enemylessLevels += enemies.empty() ? 1 : 0;
        for (EnemyView* enemy : enemies) {
            // Counts enemies that have a link, not the links: one with three entries in nearEnemy
            // still adds 1. The same enemy may add to several of these counters.
            chains += enemy->nearEnemy.empty() ? 0 : 1;
            breakEachOther += enemy->isDestroyWhenCollisionOtherEnemy ? 1 : 0;
            fallingEnemies += enemy->gameObject().tag == "EnemyGravity" ? 1 : 0;
            // Only the enemy's own x scale is read, so scaling on a parent doesn't count. A scale
            // of 1.5 is included, 1.4 is not.
            bigEnemies += enemy->transform().localScale().x >= 1.5f ? 1 : 0;
        }
        allies += static_cast<int>(root.GetComponentsInChildren<AllianceView>(true).size());
        killSurfaces += static_cast<int>(root.GetComponentsInChildren<CheckEnemyFail>(true).size());
        endVolumes += static_cast<int>(root.GetComponentsInChildren<CheckEnd>(true).size());
        noRestMarkers += static_cast<int>(root.GetComponentsInChildren<NoCheckVelocity>(true).size());
        for (BombView* bomb : root.GetComponentsInChildren<BombView>(true)) {
            ++bombs;
            bombChains += bomb->nearItem.empty() ? 0 : 1;
        }
        doors += Count<DoorView>(root);
        for (ElevatorView* elevator : root.GetComponentsInChildren<ElevatorView>(true)) {
            (elevator->isMoveByVelocity ? velocityElevators : tweenElevators) += 1;
            // Elevators and wheels share this counter. It reads the component's own isActive flag.
            switchedOffItems += elevator->isActive ? 0 : 1;
        }
        for (WheelView* wheel : root.GetComponentsInChildren<WheelView>(true)) {
            ++wheels;
            switchedOffItems += wheel->isActive ? 0 : 1;
        }
        // Each gear lands in exactly one of the two counters, so their sum is the number of
        // GearView components, which the test compares with the tagged objects.
        for (GearView* gear : root.GetComponentsInChildren<GearView>(true))
            (gear->isSpin ? spinGears : swingGears) += 1;
        fans += Count<Tumbla::FanController>(root);
        ice += Count<Tumbla::IceTrigger>(root);
        teleports += Count<Teleport>(root);
        Walk(root.transform());
    }

    // Visits the given transform and everything below it, depth first. Tags belong to objects
    // rather than components, so they need this walk instead of a component search.
    void Walk(engine::Transform& t)
    {
        gears += t.gameObject().tag == "Gear" ? 1 : 0;
        for (int i = 0; i < t.childCount(); ++i)
            Walk(t.GetChild(i));
    }
};

} // namespace

TEST(LevelSet, TogetherTheLevelsUseEveryElement)
{
    ASSERT_TRUE(app::RegisterGame({}));
    engine::Runtime runtime(std::make_unique<engine::ManualClock>());
    engine::Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
    LevelSetUse use;
    // The numbering must run from 1 without gaps, because the loop ends at the first missing file.
    // If "Level 40" were missing, only 39 levels would be added and the exact count below would
    // fail.
    for (int n = 1;
         std::filesystem::exists(std::string(TUMBLA_CONTENT_DIR) + "/Level/Level " + std::to_string(n) + ".json");
         ++n) {
        engine::GameObject* root = engine::Resources::Load<engine::GameObject>("Level/Level " + std::to_string(n));
        ASSERT_NE(root, nullptr) << "Level " << n;
        use.Add(*root);
    }

    // An exact count, so adding or removing a level means changing this number too.
    EXPECT_EQ(use.levels, 90);
    EXPECT_EQ(use.frictions, (std::set<FRICTION_TYPE>{FRICTION_TYPE::NO_FRICTION, FRICTION_TYPE::HALF_FRICTION,
                                                      FRICTION_TYPE::FULL_FRICTION}));
    EXPECT_EQ(use.withoutLevelInfo, 0);
    EXPECT_EQ(use.enemylessLevels, 0);
    EXPECT_GE(use.chains, 2);
    EXPECT_GE(use.breakEachOther, 2);
    EXPECT_GE(use.fallingEnemies, 1);
    EXPECT_GE(use.bigEnemies, 1);
    EXPECT_GE(use.allies, 1);
    EXPECT_GE(use.killSurfaces, 1);
    EXPECT_GE(use.endVolumes, 1);
    EXPECT_GE(use.noRestMarkers, 1);
    // Ties the tag to the component: 3 swinging and 2 spinning gears need 5 objects tagged "Gear".
    // A gear that has lost its tag, or a tag on something else, upsets the balance.
    EXPECT_EQ(use.gears, use.swingGears + use.spinGears);
    EXPECT_GE(use.bombs, 4);
    EXPECT_GE(use.bombChains, 2);
    EXPECT_GE(use.doors, 1);
    EXPECT_GE(use.tweenElevators, 2);
    EXPECT_GE(use.velocityElevators, 1);
    // Any mix will do, for example two elevators and one wheel.
    EXPECT_GE(use.switchedOffItems, 3);
    EXPECT_GE(use.wheels, 2);
    EXPECT_GE(use.swingGears, 1);
    EXPECT_GE(use.spinGears, 1);
    EXPECT_GE(use.fans, 2);
    EXPECT_GE(use.ice, 1);
    EXPECT_GE(use.teleports, 2);
}
