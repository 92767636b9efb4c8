/*
 * Exercises a level from the first point of a stroke to its result. Points given to the manager
 * become dots spaced along the path, the first dot being the parent of the rest, and completing
 * the stroke releases them as one physics body. The level then ends through broken enemies or
 * allies, through the body coming to rest, or through a timer. Other tests cover which level
 * template is loaded, and the last one drives the chain with real input events. Table tests call
 * TearDown and SetUp by hand before each row, while the app and the trace recorder, being fixture
 * members, carry on through the rows.
 */
#include "flow/GameFlowScene.h"

#include "game/core/TumblaData.h"
#include "game/tumbla/actors/AllianceView.h"
#include "game/tumbla/actors/DotView.h"
#include "game/tumbla/actors/EnemyView.h"
#include "game/tumbla/flow/LevelInfo.h"
#include "game/tumbla/flow/NoCheckVelocity.h"
#include "game/tumbla/machinery/BombView.h"
#include "game/tumbla/machinery/ElevatorView.h"
#include "game/tumbla/machinery/WheelView.h"

#include "game/tumbla/drawing/DrawingManager.h"

#include "engine/input/InputSystem.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TargetJoint2D.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"

#include <set>

using namespace engine;
using Tumbla::GameManager;

// A dot is laid one spacing on from the previous dot, not at the reported point, and a remainder
// of exactly one spacing is left waiting. From x = 1 to 2 that gives 1.25, 1.5 and 1.75, but no
// dot at 2.
TEST_F(GameFlowScene, ALongJumpLaysDotsOnTheStraightLineExactlyDistanceApart)
{
    GameManager& game = MakeManager();
    app.RunFrames(1);
    game.OnAddPosition({1.0f, 1.0f, 0.0f});
    game.OnAddPosition({2.0f, 1.0f, 0.0f});  // 1 world unit: three dots at 0.25 spacing
    game.OnAddPosition({1.9f, 1.0f, 0.0f});  // closer than `distance`: nothing
    game.OnAddPosition({1.75f, 2.0f, 0.0f}); // straight up from the last dot: three more
    ASSERT_TRUE(game.startCircle);
    EXPECT_EQ(game.startCircle->gameObject().tag, "Dot");
    const auto& dots = game.startCircle->children();
    ASSERT_EQ(dots.size(), 6u);
    const Vector3 expected[] = {{1.25f, 1.0f, 0.0f},  {1.5f, 1.0f, 0.0f},  {1.75f, 1.0f, 0.0f},
                                {1.75f, 1.25f, 0.0f}, {1.75f, 1.5f, 0.0f}, {1.75f, 1.75f, 0.0f}};
    for (size_t i = 0; i < dots.size(); ++i) {
        EXPECT_NEAR(Vector3::Distance(dots[i]->position(), expected[i]), 0.0f, 1e-5f) << i;
        // The start dot at x = 1 is the parent, so the first child, at world x = 1.25, must have a
        // local x of 0.25.
        EXPECT_NEAR(dots[i]->localPosition().x, expected[i].x - 1.0f, 1e-5f) << i; // kept its world place
    }
    // lastPos follows the last dot laid, at y = 1.75, and not the last point reported, at y = 2.
    EXPECT_NEAR(Vector3::Distance(game.lastPos, expected[5]), 0.0f, 1e-5f);
    const auto laid = Events("dot");
    // The start dot is traced as well: one parent and six children make seven events, and indices
    // counted from 0 end at 6.
    ASSERT_EQ(laid.size(), 7u);
    EXPECT_EQ(laid.back()["index"], 6);
}

// Runaway input: points far outside the world are held inside the playable area (here, with no
// camera, ±100 around the origin), and one body never takes more than MAX_DOTS dots.
TEST_F(GameFlowScene, RunawayPointsAreHeldInsideThePlayableAreaAndTheBodyIsBounded)
{
    LogCapture log;
    GameManager& game = MakeManager();
    app.RunFrames(1);
    game.OnAddPosition({0.0f, 0.0f, 0.0f});
    game.OnAddPosition({1.0e4f, 0.0f, 0.0f});
    EXPECT_NEAR(game.lastPos.x, 99.75f, 1e-3f); // 399 dots 0.25 apart up to the edge at 100
    // No comparison with NaN holds, so a NaN that reached a dot would fail the bound checks below.
    game.OnAddPosition({-1.0e4f, std::nanf(""), 0.0f});
    game.OnAddPosition({-1.0e4f, 1.0e4f, 0.0f});
    ASSERT_TRUE(game.startCircle);
    const auto laid = Events("dot");
    EXPECT_EQ(laid.size(), static_cast<size_t>(GameManager::MAX_DOTS));
    for (const auto& dot : laid) {
        EXPECT_LE(std::fabs(dot["x"].get<float>()), 100.0f);
        EXPECT_LE(std::fabs(dot["y"].get<float>()), 100.0f);
    }
    // Reaching the limit is logged once, not again for later points or refused dots.
    EXPECT_EQ(log.Count("as many as one body takes"), 1);
}

// Far from the origin a float position plus one spacing rounds back to itself; the laying must
// still end, with the dots it can place.
TEST_F(GameFlowScene, FarFromTheOriginLayingDotsEnds)
{
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<Camera>().orthographicSize = 1.0e8f; // a playable area that far out
    GameManager& game = MakeManager();
    app.RunFrames(1);
    // Between 2^24 and 2^25 neighbouring floats are 2 apart, so adding 0.25 to 3.0e7 changes
    // nothing. A loop that waited for the position to advance would never finish.
    game.OnAddPosition({3.0e7f, 0.0f, 0.0f});
    game.OnAddPosition({3.0e7f + 4.0f, 0.0f, 0.0f});
    ASSERT_TRUE(game.startCircle);
    // Four units hold 16 spacings, and the last one is left waiting as in an ordinary stroke,
    // which makes 15 children.
    EXPECT_EQ(game.startCircle->childCount(), 15); // 4 units at 0.25, whatever the rounding
    EXPECT_NEAR(game.lastPos.x, 3.0e7f + 4.0f, 4.0f);
}

// The zero vector is also what lastPos holds after a tap, so it cannot by itself mean that no body
// exists. Going from y = 1 to -0.1 lays 0.75, 0.5, 0.25 and 0, and the next point must extend the
// same body with -0.25, -0.5 and -0.75, seven children in total.
TEST_F(GameFlowScene, ADotLaidOnTheWorldOriginDoesNotRestartTheBody)
{
    GameManager& game = MakeManager();
    app.RunFrames(1);
    game.OnAddPosition({0.0f, 1.0f, 0.0f});
    game.OnAddPosition({0.0f, -0.1f, 0.0f}); // the last dot laid lies exactly on the origin
    game.OnAddPosition({0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(game.startCircle);
    EXPECT_NEAR(game.startCircle->position().y, 1.0f, 1e-5f);
    ASSERT_EQ(game.startCircle->childCount(), 7);
    EXPECT_NEAR(game.startCircle->GetChild(3).position().sqrMagnitude(), 0.0f, 1e-10f);
}

// A single point makes no body, so the start dot has to go and lastPos has to be cleared;
// otherwise the next stroke would join on to the old position.
TEST_F(GameFlowScene, ATapDestroysTheStartDotAndTheNextStrokeStartsAFreshBody)
{
    GameManager& game = MakeManager();
    app.RunFrames(1);
    game.OnAddPosition({1.0f, 1.0f, 0.0f});
    // The Ref is held so that the test can see the object go: it turns false once the dot is
    // destroyed, which is checked after a frame.
    Ref<Transform> first = game.startCircle;
    game.OnDrawOnePoint();
    EXPECT_EQ(game.lastPos, Vector3::zero());
    app.RunFrames(1);
    EXPECT_FALSE(first);
    game.OnAddPosition({-2.0f, 0.5f, 0.0f});
    ASSERT_TRUE(game.startCircle);
    EXPECT_NEAR(game.startCircle->position().x, -2.0f, 1e-5f);
    EXPECT_EQ(game.startCircle->childCount(), 0);
}

// The win comes from the enemy list running out, not from the rest test. There is no floor, so the
// body is still moving when the second enemy breaks.
TEST_F(GameFlowScene, BreakingTheLastEnemyWinsAtOnceWhileTheBodyStillFalls)
{
    GameManager& game = MakeManager();
    auto& first = Spawn<EnemyView>("Enemy A");
    auto& second = Spawn<EnemyView>("Enemy B");
    app.RunFrames(1);
    // Both enemies must be on the manager's list by the end of the first frame, or breaking the
    // first would already count as the last.
    ASSERT_EQ(game.listEnemy.size(), 2u);
    DrawAndRelease({0.0f, 3.0f, 0.0f}, {2.0f, 3.0f, 0.0f});
    app.RunFrames(10);
    first.OnHit(0.0f);
    EXPECT_EQ(game.stateResult, RESULT::NONE);
    second.OnHit(0.0f);
    EXPECT_EQ(game.stateResult, RESULT::WIN);
    EXPECT_GT(game.startCircle->gameObject().GetComponent<Rigidbody>()->velocity().sqrMagnitude(), 0.0f);
    // stateResult changes at once, but the traced result and the saved level are checked only
    // after this wait.
    app.RunSeconds(2.1); // 0.5 s, then the laugh
    const auto results = Events("level_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"], "WIN");
    EXPECT_EQ(Tumbla::Data::GetLevel(), 2);
    EXPECT_EQ(Tumbla::Data::GetPlayLevel(), 2);
}

// The first result stands. A loss is final even if the last enemy breaks later, it is traced once,
// and the saved level stays at 1.
TEST_F(GameFlowScene, AnAllyBreakingLosesAtOnceAndTheEnemiesLaugh)
{
    GameManager& game = MakeManager();
    auto& enemy = Spawn<EnemyView>("Enemy");
    auto& ally = Spawn<AllianceView>("Ally");
    app.RunFrames(1);
    DrawAndRelease({0.0f, 3.0f, 0.0f}, {2.0f, 3.0f, 0.0f});
    ally.OnHit(0.5f);
    EXPECT_EQ(game.stateResult, RESULT::LOSE);
    EXPECT_TRUE(enemy.isWin);
    enemy.OnHit(0.0f); // the last enemy breaking afterwards does not turn the loss into a win
    EXPECT_EQ(game.stateResult, RESULT::LOSE);
    app.RunSeconds(1.6);
    const auto results = Events("level_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"], "LOSE");
    EXPECT_EQ(Tumbla::Data::GetLevel(), 1);
}

// Both rows reach isCheckVelocity 2, so rest is noticed either way; the marker only keeps it from
// deciding the result. With an enemy still standing, that result is a loss.
TEST_F(GameFlowScene, TheBodyAtRestEndsTheLevelUnlessTheLevelSwitchesTheRestTestOff)
{
    for (const bool marker : {false, true}) {
        SCOPED_TRACE(marker ? "with NoCheckVelocity" : "without");
        TearDown();
        SetUp();
        GameManager& game = MakeManager();
        Spawn<EnemyView>("Enemy");
        if (marker)
            Spawn<NoCheckVelocity>("NoCheckVelocity");
        Floor(0.0f);
        app.RunFrames(1);
        // The dots have a radius of 0.15 and their centres start at 0.2, so the body drops just
        // 0.05 onto the floor and settles well before the wait is over.
        DrawAndRelease({-1.0f, 0.2f, 0.0f}, {1.0f, 0.2f, 0.0f});
        app.RunSeconds(4.0); // the end-check timer would need 5 s
        EXPECT_EQ(game.isCheckVelocity, 2);
        EXPECT_EQ(game.stateResult, marker ? RESULT::NONE : RESULT::LOSE);
    }
}

// The first two rows each leave one thing blocking: a burning fuse, then a wheel that is not on.
// The flag reads opposite ways, since an active bomb holds the result back while an active wheel
// lets it through. With no enemies in the scene, accepted rest is a win.
TEST_F(GameFlowScene, RestWaitsForBurningFusesAndUnfinishedWheels)
{
    const struct
    {
        bool fuseBurning;
        bool wheelOn;
        RESULT expected;
    } cases[] = {
        {true, true, RESULT::NONE},
        {false, false, RESULT::NONE},
        {false, true, RESULT::WIN},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        GameManager& game = MakeManager();
        auto& bomb = Spawn<BombView>("Bomb");
        auto& wheel = Spawn<WheelView>("Wheel");
        auto& wheelBody = wheel.gameObject().AddComponent<Rigidbody>();
        wheelBody.SetIsKinematic(true);
        wheel.rig = &wheelBody;
        wheel.isActive = false; // hangs still: switching it on would drop it
        app.RunFrames(1);
        // The flags are set after the first frame, so the objects have already woken and started
        // with their earlier values.
        bomb.isActive = c.fuseBurning;
        wheel.isActive = c.wheelOn;
        game.SetCheckVelocity(1);
        // The check is called directly, so no body has to be drawn or brought to rest.
        game.CheckVelocityEnd();
        EXPECT_EQ(game.stateResult, c.expected) << c.fuseBurning << c.wheelOn;
    }
}

// The five seconds count from the moment the last switchable item is turned on, not from the
// release. Six seconds with the elevator off decide nothing; after ActiveItem the result is still
// open at 4.9 s and lost by 5.1 s.
TEST_F(GameFlowScene, TheEndCheckTimerWaitsForSwitchableItemsThenLosesWithEnemiesLeft)
{
    GameManager& game = MakeManager();
    Spawn<EnemyView>("Enemy");
    auto& elevator = Spawn<ElevatorView>("Elevator");
    elevator.isActive = false;
    game.SetCheckVelocity(2);
    app.RunFrames(1);
    // Nothing lies below the stroke, so the body keeps falling and cannot end the level by coming
    // to rest.
    DrawAndRelease({0.0f, 3.0f, 0.0f}, {1.0f, 3.0f, 0.0f});
    app.RunSeconds(6.0);
    EXPECT_EQ(game.stateResult, RESULT::NONE);
    elevator.isActive = true;
    game.ActiveItem(&elevator);
    app.RunSeconds(4.9);
    EXPECT_EQ(game.stateResult, RESULT::NONE);
    app.RunSeconds(0.2);
    EXPECT_EQ(game.stateResult, RESULT::LOSE);
}

// The level number keeps counting, here from 90 to 390, while the play level is drawn again from 2
// to 90 and never repeats the one just played.
TEST_F(GameFlowScene, NextLevelCountsOnAndReplaysRandomTemplatesAfterTheLast)
{
    Tumbla::Data::SetLevel(5);
    GameManager::NextLevel();
    EXPECT_EQ(Tumbla::Data::GetLevel(), 6);
    EXPECT_EQ(Tumbla::Data::GetPlayLevel(), 6);

    Tumbla::Data::SetLevel(90);
    Tumbla::Data::SetPlayLevel(2);
    std::set<int> drawn;
    for (int i = 0; i < 300; ++i) {
        const int before = Tumbla::Data::GetPlayLevel();
        GameManager::NextLevel();
        const int after = Tumbla::Data::GetPlayLevel();
        ASSERT_NE(after, before);
        ASSERT_GE(after, 2);
        ASSERT_LE(after, 90);
        drawn.insert(after);
    }
    EXPECT_EQ(Tumbla::Data::GetLevel(), 390);
    // If the 89 values are drawn evenly, 300 draws are expected to hit about 86 of them, so 50
    // leaves a wide margin against chance failures.
    EXPECT_GT(drawn.size(), 50u);
}

// The play level is a position, counted from 1, in the comma-separated list: level 3 in "10,20,30"
// gives 30. When that entry is missing or is not a whole int, the level comes back unchanged. The
// function works from its arguments alone, so the test needs no scene.
TEST(GameManagerTemplate, RemoteDataMapsThePlayLevelToATemplateNumber)
{
    const struct
    {
        int level;
        const char* data;
        int expected;
    } cases[] = {
        {3, "", 3},              // nothing stored
        {3, "5,6", 3},           // too few entries
        {2, "5,x,7", 2},         // not a number
        {2, "5,6x,7", 2},        // not entirely a number
        {2, "4,", 2},            // an empty entry
        {2, "5, 6 ,7", 6},       // spaces around a number are fine
        {3, "10,20,30", 30},     // good
        {1, "12", 12},           // one entry
        {0, "12", 0},            // there is no entry 0
        {2, "1,99999999999", 2}, // out of int range
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::MapPlayLevel(c.level, c.data), c.expected) << c.level << " '" << c.data << "'";
}

TEST_F(GameFlowScene, TheRemoteDataStringChoosesTheTemplate)
{
    PlayerPrefs::SetString("data", "3,1");
    Tumbla::Data::SetPlayLevel(1);
    // The preferences must be stored before this call, because the template is chosen and loaded
    // while the manager wakes; the checks below run without a single frame.
    MakeManager();
    ASSERT_EQ(Events("level_load").size(), 1u);
    EXPECT_EQ(Events("level_load")[0]["template"], "Level/Level 3");
    EXPECT_EQ(manager->level, 3);
    // The instance may or may not carry the clone suffix, so either name is accepted.
    EXPECT_TRUE(GameObject::Find("Level 3(Clone)") != nullptr || GameObject::Find("Level 3") != nullptr);
}

// The content root holds levels 1 and 3 only. A gap falls back downwards, so 2 gives 1 and 500
// gives 3, while numbers below the first level, such as 0 and -4, give 1.
TEST_F(GameFlowScene, AMissingTemplateFallsBackToTheHighestExistingOneBelowIt)
{
    const struct
    {
        int level;
        int expected;
    } cases[] = {{3, 3}, {5, 3}, {2, 1}, {0, 1}, {-4, 1}, {500, 3}};
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(GameManager::ResolveTemplateLevel(c.level), c.expected) << c.level;
        // An error is expected exactly when the number had to change. The capture is made anew for
        // each row, so an earlier row's error is not counted.
        EXPECT_EQ(log.Contains(LogLevel::Error, "no level template"), c.level != c.expected) << c.level;
    }
    Tumbla::Data::SetPlayLevel(7);
    MakeManager();
    ASSERT_EQ(Events("level_load").size(), 1u);
    EXPECT_EQ(Events("level_load")[0]["template"], "Level/Level 3");
}

// The first row carries a mass of 3 and asks for extra capsules, but has no LevelInfo to pass them
// on, so it shows that the defaults apply: half friction, one capsule and mass 1.
TEST_F(GameFlowScene, LevelInfoChoosesTheBodysFrictionExtraCapsulesAndMass)
{
    const struct
    {
        bool hasInfo;
        FRICTION_TYPE friction;
        bool isCreateCollider;
        float mass;
        float expectedFriction;
        size_t expectedCapsules; // on the first dot's own object
        float expectedMass;
    } cases[] = {
        {false, FRICTION_TYPE::FULL_FRICTION, true, 3.0f, 0.5f, 1, 1.0f}, // no LevelInfo: half friction
        {true, FRICTION_TYPE::FULL_FRICTION, false, 1.0f, 1.0f, 1, 1.0f},
        {true, FRICTION_TYPE::NO_FRICTION, false, 2.5f, 0.0f, 1, 2.5f},
        {true, FRICTION_TYPE::HALF_FRICTION, true, 1.0f, 0.5f, 3, 1.0f}, // one more per dot laid
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // LevelInfo is put in the scene before the manager is made, so it is there to be found
        // whenever the manager looks.
        if (c.hasInfo) {
            auto& info = Spawn<LevelInfo>("LevelInfo");
            info.frictionType = c.friction;
            info.isCreateCollider = c.isCreateCollider;
            info.mass = c.mass;
        }
        GameManager& game = MakeManager();
        game.physicFriction.dynamicFriction = 1.0f;
        game.physicHalfFriction.dynamicFriction = 0.5f;
        game.physicNoFriction.dynamicFriction = 0.0f;
        app.RunFrames(1);
        game.OnAddPosition({0.0f, 2.0f, 0.0f});
        game.OnAddPosition({0.5f, 2.0f, 0.0f}); // one more dot; the last 0.25 waits
        game.OnDrawComplete();
        GameObject& body = game.startCircle->gameObject();
        const auto capsules = body.GetComponents<CapsuleCollider>();
        ASSERT_EQ(capsules.size(), c.expectedCapsules) << static_cast<int>(c.friction);
        // The material has to reach the child dots as well as the first one, or parts of the same
        // body would grip differently.
        for (const CapsuleCollider* capsule : body.GetComponentsInChildren<CapsuleCollider>())
            EXPECT_FLOAT_EQ(capsule->sharedMaterial().dynamicFriction, c.expectedFriction);
        // The start dot and the dot at 0.25 each add a capsule to the one the first dot already
        // had, making three. The last added must sit at the second dot's offset, x = 0.25.
        if (capsules.size() > 1) {
            EXPECT_EQ(capsules.back()->direction(), 2);
            EXPECT_NEAR(capsules.back()->center().x, 0.25f, 1e-5f);
        }
        const Rigidbody* rig = body.GetComponent<Rigidbody>();
        ASSERT_NE(rig, nullptr);
        EXPECT_FLOAT_EQ(rig->mass(), c.expectedMass);
        EXPECT_EQ(rig->constraints(), 56);
        EXPECT_NE(body.GetComponent<DotView>(), nullptr);
    }
}

// A body holds on a slope while its friction is above the tangent of the angle, about 0.364 for 20
// degrees. Half friction is set to 0.4 here, just above that, so it must hold as full friction
// does.
TEST_F(GameFlowScene, TheLevelsFrictionDecidesWhetherTheBodySlidesDownA20DegreeSlope)
{
    const struct
    {
        FRICTION_TYPE friction;
        bool slides;
    } cases[] = {{FRICTION_TYPE::NO_FRICTION, true},
                 {FRICTION_TYPE::HALF_FRICTION, false},
                 {FRICTION_TYPE::FULL_FRICTION, false}};
    const float angle = 20.0f * Mathf::Deg2Rad;
    const Vector3 along{std::cos(angle), std::sin(angle), 0.0f};
    const Vector3 up{-std::sin(angle), std::cos(angle), 0.0f};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        GameObject& slope = GameObject::Create("Slope");
        slope.transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 20.0f));
        slope.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 4.0f});
        Spawn<LevelInfo>("LevelInfo").frictionType = c.friction;
        GameManager& game = MakeManager(0, 0.2f);
        game.physicFriction.dynamicFriction = 1.0f;
        game.physicHalfFriction.dynamicFriction = 0.4f;
        game.physicNoFriction.dynamicFriction = 0.0f;
        // Taking the minimum lets the zero win over whatever friction the slope's own collider
        // has; an average would leave some grip.
        game.physicNoFriction.frictionCombine = PhysicMaterialCombine::Minimum;
        app.RunFrames(1);
        // The box's top face is 0.5 from its centre and a dot's radius is 0.15, so 0.66 leaves a
        // gap of 0.01. Starting one unit down the slope centres the two-unit stroke on the box.
        const Vector3 start = up * 0.66f - along; // resting on the slope's top face
        DrawAndRelease(start, start + along * 2.0f);
        const Vector3 released = game.startCircle->position();
        app.RunSeconds(1.5);
        // `along` points uphill, so subtracting the present position from the released one makes a
        // downhill slide positive. With gravity at 9.81, a frictionless body covers about 3.8
        // units in 1.5 s, well past the limit of 2.
        const float slid = Vector3::Dot(released - game.startCircle->position(), along);
        if (c.slides)
            EXPECT_GT(slid, 2.0f) << static_cast<int>(c.friction);
        else
            EXPECT_LT(slid, 0.1f) << static_cast<int>(c.friction);
    }
}

TEST_F(GameFlowScene, TheRedFlashShowsAndFadesOutWhenAnAllyIsHit)
{
    GameManager& game = MakeManager();
    auto& red = Spawn<Image>("FxRed");
    // The image starts hidden, so finding it active after the hit proves that the hit showed it.
    red.gameObject().SetActive(false);
    game.fxRed = &red;
    Spawn<AllianceView>("Ally").OnHit(0.0f);
    EXPECT_TRUE(red.gameObject().activeSelf());
    EXPECT_NEAR(red.color.a, 94.0f / 255.0f, 1e-4f);
    app.RunSeconds(0.25); // still within the delay
    EXPECT_NEAR(red.color.a, 94.0f / 255.0f, 1e-4f);
    app.RunSeconds(0.7);
    EXPECT_FALSE(red.gameObject().activeSelf());
}

// Runs the whole chain, from input events through the pointer and the drawing manager to the dots,
// where the other tests call the game manager directly.
TEST_F(GameFlowScene, AFingerStrokeBecomesTheDotBodyAndEndsTheDrawing)
{
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    GameObject& pointer = GameObject::Create("MousePointer");
    pointer.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
    pointer.AddComponent<CircleCollider2D>().SetIsTrigger(true);
    auto& joint = pointer.AddComponent<TargetJoint2D>();
    joint.SetFrequency(0.0f);
    joint.SetMaxForce(1.0e6f);
    GameObject& path = app.runtime.CreateTemplateObject("DrawingPath", nullptr);
    path.AddComponent<LineRenderer>();
    path.AddComponent<Rigidbody2D>();
    path.AddComponent<EdgeCollider2D>().SetIsTrigger(true);
    auto& drawing = Spawn<Tumbla::DrawingManager>("DrawingManager");
    drawing.path = &path;
    drawing.mousePointer = &pointer;
    // The drawing reports points more finely than the 0.2 dot spacing, so the spacing seen below
    // comes from the game manager and not from the drawing.
    drawing.verticesDistance = 0.05f;
    drawing.colliderType = ColliderTypeChoices::Edge_Collider;
    GameManager& game = MakeManager(0, 0.2f);
    // The link is made before the first frame runs, so the manager has it by the time the finger
    // goes down.
    game.drawManager = &drawing;

    const auto push = [&](InputEvent::Kind kind, Vector2 world) {
        const Vector3 screen = camera.WorldToScreenPoint({world.x, world.y, 0.0f});
        app.runtime.input().Push({kind, {screen.x, screen.y}});
        // The pointer is moved by physics, so it gets three frames to catch up with the finger
        // after each event.
        app.RunFrames(3);
    };
    push(InputEvent::Kind::PointerDown, {-1.0f, 2.0f});
    for (int i = 1; i <= 10; ++i)
        push(InputEvent::Kind::PointerMove, {-1.0f + 0.2f * static_cast<float>(i), 2.0f});
    push(InputEvent::Kind::PointerUp, {1.0f, 2.0f});

    EXPECT_FALSE(drawing.gameObject().activeSelf());
    ASSERT_TRUE(game.startCircle);
    EXPECT_NEAR(game.startCircle->position().x, -1.0f, 0.02f);
    // The stroke is 2 units long, which is ten spacings of 0.2. The last dot may be left waiting,
    // so nine children are enough.
    EXPECT_GE(game.startCircle->childCount(), 9);
    const auto& dots = game.startCircle->children();
    for (size_t i = 1; i < dots.size(); ++i)
        EXPECT_NEAR(Vector3::Distance(dots[i - 1]->position(), dots[i]->position()), 0.2f, 1e-4f) << i;
    EXPECT_NE(game.startCircle->gameObject().GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(game.isCheckVelocity, 1);
    ASSERT_EQ(Events("body_released").size(), 1u);
    // The traced count includes the start dot, which is the parent and so is missing from its own
    // list of children.
    EXPECT_EQ(Events("body_released")[0]["dots"], static_cast<int>(dots.size()) + 1);
}
