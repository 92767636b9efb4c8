/*
 * Tests a bomb's life from first touch to removal: a contact lights the fuse, the fuse or a
 * neighbour's blast sets it off, and the blast then acts on bodies, listed enemies, the door in
 * its area and neighbouring bombs. Some tests let physics make the contact, while others fill the
 * bomb's public lists and call Explosion() directly. Results are read from trace events and their
 * times as well as from the objects' own state. The last test covers a door on its own.
 */
#include "game/tumbla/machinery/BombView.h"

#include "game/tumbla/actors/ActorTestScene.h"

#include "game/tumbla/actors/EnemyView.h"
#include "game/tumbla/machinery/BombAffectArea.h"
#include "game/tumbla/machinery/DoorView.h"
#include "game/tumbla/machinery/ElevatorView.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/services/Log.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class BombViewTest : public ActorTestScene
{
protected:
    BombView& Bomb(const std::string& name, Vector3 position)
    {
        return Place<BombView>("Machinery/Bomb", position, name);
    }

    // A ball tagged "Dot" dropped onto the bomb at `bomb`, resting on a floor beside it.
    engine::Rigidbody& DropOn(const BombView& bomb)
    {
        // The ball starts 1.2 units above the bomb's centre, so it needs some frames to fall
        // before the first contact.
        return DropBall("Dot", bomb.transform().position() + Vector3{0.0f, 1.2f, 0.0f});
    }

    // Game time of the current frame, which advances only as the app runs frames, so it does not
    // depend on how fast the test executes.
    double Now() const { return engine::Runtime::Current().FrameGameTime(); }
};

} // namespace

TEST_F(BombViewTest, TheBodyLightsTheFuseWhichBlowsOneAndAHalfSecondsLaterAndPushesItAway)
{
    Floor(-0.45f);
    BombView& bomb = Bomb("Bomb", {0, 0, 0});
    engine::Rigidbody& ball = DropOn(bomb);
    app.RunFrames(1);
    ASSERT_EQ(manager->listBomb.size(), 1u);

    // A negative time means not lit yet. The loop stops at the first fuse event, or after 100
    // frames so that a ball that never lands fails the assertion below instead of hanging the
    // test.
    double litAt = -1.0;
    for (int i = 0; i < 100 && litAt < 0.0; ++i) {
        app.RunFrames(1);
        if (!Events("bomb_fuse").empty())
            litAt = Now();
    }
    ASSERT_GE(litAt, 0.0) << "the ball never touched the bomb";
    EXPECT_EQ(Events("bomb_fuse")[0]["by"], "Dot");
    EXPECT_TRUE(bomb.CheckActive());
    ASSERT_TRUE(bomb.fxFuse);
    EXPECT_TRUE(bomb.fxFuse->activeSelf());

    // The two waits bracket the 1.5 s fuse: nothing has blown 1.4 s after lighting, and one blast
    // has happened by 1.55 s. The event times then give the exact gap.
    app.RunSeconds(1.4);
    EXPECT_TRUE(Events("bomb_explode").empty());
    app.RunSeconds(0.15);
    ASSERT_EQ(Events("bomb_explode").size(), 1u);
    EXPECT_NEAR(Events("bomb_explode")[0]["time"].get<double>() - Events("bomb_fuse")[0]["time"].get<double>(), 1.5,
                0.05);
    EXPECT_FALSE(bomb.CheckActive());
    EXPECT_FALSE(bomb.fxFuse->activeSelf());
    EXPECT_EQ(bomb.gameObject().layer, engine::LayerMask::NameToLayer("Blocking"));
    EXPECT_NE(engine::GameObject::Find("FX_Explosion(Clone)"), nullptr);

    app.RunFrames(2);
    EXPECT_GT(ball.velocity().y, 2.0f) << "the blast throws the ball up, away from the bomb";
    app.RunSeconds(0.3);
    EXPECT_FALSE(bomb.gameObject().activeSelf()) << "hidden once its neighbours went";
}

// A neighbour's blast sets a bomb off at once, clears its burning fuse, and it never blows twice.
TEST_F(BombViewTest, ANeighbourChainGoesOffAtPointThreeSecondsAndEachBombBlowsOnce)
{
    // The bombs stand 3 units apart and are linked one way, First to Second to Third, through
    // nearItem alone.
    BombView& first = Bomb("First", {-3, 0, 0});
    BombView& second = Bomb("Second", {0, 0, 0});
    BombView& third = Bomb("Third", {3, 0, 0});
    first.nearItem = {&second.transform()};
    second.nearItem = {&third.transform()};
    app.RunFrames(1);
    second.isActive = true; // its own fuse was burning when the chain reached it
    second.countTime = 1.0f;

    first.Explosion();
    // The second blast is due 0.3 s after the first, so it has not happened at 0.28 s and has at
    // 0.32 s. The third is due at 0.6 s and is checked at 0.62 s.
    app.RunSeconds(0.28);
    EXPECT_EQ(Events("bomb_explode").size(), 1u);
    app.RunSeconds(0.04);
    ASSERT_EQ(Events("bomb_explode").size(), 2u);
    EXPECT_EQ(Events("bomb_explode")[1]["name"], "Second");
    EXPECT_EQ(Events("bomb_explode")[1]["by"], "neighbour");
    EXPECT_NEAR(Events("bomb_explode")[1]["time"].get<double>() - Events("bomb_explode")[0]["time"].get<double>(), 0.3,
                0.021);
    EXPECT_FALSE(second.CheckActive()) << "a neighbour's blast puts its fuse out";

    app.RunSeconds(0.3);
    ASSERT_EQ(Events("bomb_explode").size(), 3u);
    EXPECT_EQ(Events("bomb_explode")[2]["name"], "Third");
    // A direct call on a bomb that has already blown must add no event, so the count stays at
    // three even a second later.
    second.Explosion();
    app.RunSeconds(1.0);
    EXPECT_EQ(Events("bomb_explode").size(), 3u);
    for (BombView* bomb : {&first, &second, &third})
        EXPECT_FALSE(bomb->CheckActive()) << bomb->gameObject().name;

    // The rest check is armed at 1 and moves on to 2 when nothing holds it. A bomb that still
    // reported a burning fuse would keep it at 1.
    manager->SetCheckVelocity(1);
    manager->CheckVelocityEnd();
    EXPECT_EQ(manager->isCheckVelocity, 2) << "no fuse left burning holds the rest ending";
}

TEST_F(BombViewTest, EnemiesThatTouchedItBreakWithinFiveUnitsOnly)
{
    BombView& bomb = Bomb("Bomb", {0, 0, 0});
    // The two enemies sit on either side of the limit: 4.9 units away breaks, while exactly 5.0
    // does not, so the distance must be strictly less than five.
    EnemyView& near = Place<EnemyView>("Enemy/Enemy", {4.9f, 0, 0}, "Near");
    EnemyView& far = Place<EnemyView>("Enemy/Enemy", {0, 5.0f, 0}, "Far");
    Place<EnemyView>("Enemy/Enemy", {-8, 0, 0}, "Keeps the level going");
    app.RunFrames(1);
    // The list stands in for earlier touches. The enemy at −8 is left out of it, and one
    // enemy_break event shows that only the near one went.
    bomb.listEnemy = {&near.gameObject(), &far.gameObject()};

    bomb.Explosion();
    EXPECT_FALSE(near.isAlive);
    EXPECT_TRUE(far.isAlive);
    EXPECT_EQ(Events("enemy_break").size(), 1u);
    EXPECT_EQ(Events("enemy_break")[0]["by"], "Bomb");
}

TEST_F(BombViewTest, TheDoorInTheBlastAreaOpensAndOneThatLeftItStaysShut)
{
    for (const bool leaves : {false, true}) {
        // Each pass needs a fresh scene, but gtest calls SetUp and TearDown once per test. The
        // first TearDown here closes gtest's own SetUp, and gtest's final TearDown closes the last
        // SetUp. Clearing the trace keeps door_open events from the first pass out of the second
        // count.
        TearDown();
        SetUp();
        trace.Clear();
        BombView& bomb = Bomb("Bomb", {0, 0, 0});
        DoorView& door = Place<DoorView>("Machinery/Door", {1.0f, 0, 0}, "Door");
        app.RunFrames(3);
        ASSERT_TRUE(bomb.affectArea);
        EXPECT_TRUE(bomb.affectArea->door) << "the door stands in the area";
        if (leaves) {
            // Moving the door from x 1 to x 8 takes it out of the area, and the frames that follow
            // let the area notice that it left.
            door.transform().SetPosition({8.0f, 0, 0});
            app.RunFrames(3);
        }
        bomb.Explosion();
        EXPECT_EQ(door.IsOpen(), !leaves);
        EXPECT_EQ(Events("door_open").size(), leaves ? 0u : 1u);
    }
}

// A bomb short of its authored parts still lights, blows and chains, with a warning for each.
TEST_F(BombViewTest, MissingPartsAreWarnedAndSkipped)
{
    engine::LogCapture log;
    BombView& bomb = Bomb("Bomb", {0, 0, 0});
    BombView& other = Bomb("Other", {3, 0, 0});
    bomb.fxFuse = nullptr;
    bomb.affectArea = nullptr;
    bomb.elevator = nullptr;
    // The null entry comes first, so Other blowing up later proves that the bomb carries on past
    // it to the valid neighbour.
    bomb.nearItem = {nullptr, &other.transform()};
    app.RunFrames(1);
    GameObject& grump = GameObject::Create("Grump");
    grump.tag = "EnemyCeiling";
    // One entry is an object with an enemy tag but no EnemyView, the other is null. Neither may
    // stop the blast or add a warning.
    bomb.listEnemy = {&grump, nullptr};
    bomb.listCollision = {nullptr};

    bomb.Explosion();
    app.RunSeconds(0.35);
    EXPECT_EQ(Events("bomb_explode").size(), 2u);
    // The repeated call shows that warnings are not logged again: the count stays at three for
    // both calls together.
    bomb.Explosion();
    EXPECT_EQ(log.Count("BombView 'Bomb'"), 3) << "fxFuse, the nearItem entry and affectArea, once each";
}

TEST_F(BombViewTest, AnEnemyOnTheCeilingLightsItAndSendsItsElevatorBackAfterItsDelay)
{
    BombView& bomb = Bomb("Bomb", {0, 0, 0});
    ElevatorView& elevator = Place<ElevatorView>("Machinery/Elevator", {5, 0, 0}, "Elevator");
    bomb.elevator = &elevator;
    engine::Rigidbody& grump = DropBall("EnemyCeiling", {0, 1.2f, 0});
    // Freezing x and z makes the ball fall straight down onto the bomb.
    grump.SetConstraints(engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionZ);
    app.RunFrames(1);
    ASSERT_FALSE(elevator.IsMoveNegative());
    for (int i = 0; i < 100 && Events("bomb_fuse").empty(); ++i)
        app.RunFrames(1);
    ASSERT_EQ(Events("bomb_fuse").size(), 1u);
    EXPECT_EQ(Events("bomb_fuse")[0]["by"], "EnemyCeiling");
    EXPECT_TRUE(bomb.CheckActive());
    // Lighting the fuse only schedules the reversal. The elevator keeps its direction until its
    // own delayTime has passed, with 0.05 s added as margin.
    EXPECT_FALSE(elevator.IsMoveNegative());
    app.RunSeconds(elevator.delayTime + 0.05);
    EXPECT_TRUE(elevator.IsMoveNegative());
}

// A door with no animator still lets the way open: it is switched off, with a warning.
TEST_F(BombViewTest, ADoorWithoutItsAnimatorIsSwitchedOffInstead)
{
    engine::LogCapture log;
    DoorView& door = Place<DoorView>("Machinery/Door", {0, 0, 0}, "Door");
    door.anim = nullptr;
    app.RunFrames(1);
    // The second call must change nothing: one event and one warning are expected for both.
    door.Open();
    door.Open();
    EXPECT_TRUE(door.IsOpen());
    EXPECT_FALSE(door.gameObject().activeSelf());
    EXPECT_EQ(log.Count("DoorView 'Door'"), 1);
    EXPECT_EQ(Events("door_open").size(), 1u);
}
