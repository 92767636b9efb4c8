/*
 * Tests how an elevator's platform moves between its two end markers, in a tweened form and in one
 * driven by the velocity of a rigidbody. Most checks sample position and direction at times worked
 * out from speed, travel and pause, so changing any of these in the templates shifts the expected
 * values. The rest cover reversal requests, the blinking arrow while switched off, the size swap
 * for a quarter turn, and elevators that lack a part or a speed.
 */
#include "game/tumbla/machinery/ElevatorView.h"

#include "game/tumbla/actors/ActorTestScene.h"

#include "engine/render/MeshRenderer.h"

using engine::Vector3;

namespace {

// The elevator template at the origin: its platform (0.3 high) runs between y −1.85 and 1.85,
// first up at 2 units a second (1.85 s), pausing 0.3 s at each end.
class ElevatorViewTest : public ActorTestScene
{
protected:
    ElevatorView& Lift(const std::string& path = "Machinery/Elevator")
    {
        return Place<ElevatorView>(path, {0, 0, 0}, "Lift");
    }
    // Reads through the platform reference, so it must not be called on an elevator whose platform
    // was set to null.
    float PlatformY(const ElevatorView& lift) const { return lift.elevator->position().y; }
};

} // namespace

TEST_F(ElevatorViewTest, ATweenedPlatformShuttlesPausesAtTheEndsAndCarriesWhatRestsOnIt)
{
    ElevatorView& lift = Lift();
    engine::Rigidbody& box = DropBall("Box", {0, -1.3f, 0});
    app.RunFrames(1);
    ASSERT_TRUE(lift.elevator);
    EXPECT_NEAR(lift.GetPosMin().y, -1.85f, 1e-4f);
    EXPECT_NEAR(lift.GetPosMax().y, 1.85f, 1e-4f);
    EXPECT_FALSE(lift.IsMoveNegative());
    EXPECT_EQ(lift.positiveMesh->sharedMaterial, lift.greenMar);
    EXPECT_EQ(lift.negativeMesh->sharedMaterial, lift.norMar);

    // The climb is 3.7 units at 2 a second. After 1 s the platform is at −1.85 + 2 = 0.15. At 1.95
    // s it is in the top pause, which runs from 1.85 to 2.15 s, and at 2.25 s it is on its way
    // down. At 4.15 s it rests at the bottom, reached at 4.0 s.
    app.RunSeconds(1.0);
    EXPECT_NEAR(PlatformY(lift), 0.15f, 0.1f) << "linear on the way up";
    app.RunSeconds(0.95);
    EXPECT_NEAR(PlatformY(lift), 1.85f, 1e-3f);
    EXPECT_GT(box.transform().position().y, 1.85f) << "the box rode up on the platform";
    EXPECT_FALSE(lift.IsMoveNegative()) << "pausing at the top";
    app.RunSeconds(0.3);
    EXPECT_TRUE(lift.IsMoveNegative());
    EXPECT_EQ(lift.negativeMesh->sharedMaterial, lift.greenMar);
    app.RunSeconds(1.9);
    EXPECT_NEAR(PlatformY(lift), -1.85f, 1e-3f);
    EXPECT_FALSE(lift.isMove) << "the move towards min ends with the flag down";
}

// During the pause at the bottom a bomb asks for a delayed reversal: the elevator goes up once,
// and the pause running out neither undoes that nor starts a second move.
TEST_F(ElevatorViewTest, AReversalDuringThePauseAtAnEndIsNeitherUndoneNorDoubled)
{
    ElevatorView& lift = Lift();
    app.RunFrames(1);
    // Up takes 1.85 s, the pause 0.3 s and down 1.85 s, so the bottom is reached at 4.0 s. This
    // stops 0.05 s into the pause there, which would end at 4.3 s.
    app.RunSeconds(4.05);
    ASSERT_NEAR(PlatformY(lift), -1.85f, 1e-3f);
    ASSERT_TRUE(lift.IsMoveNegative());

    lift.ChangeDirMoveWithDelay();
    // By now the pause has run out as well as the requested delay, so both could have acted on the
    // direction.
    app.RunSeconds(0.6);
    EXPECT_FALSE(lift.IsMoveNegative());
    const float rising = PlatformY(lift);
    EXPECT_GT(rising, -1.85f + 0.3f);
    // Half a second at speed 2 is 1.0 unit. A move started twice or restarted from the end would
    // give a different distance.
    app.RunSeconds(0.5);
    EXPECT_FALSE(lift.IsMoveNegative());
    EXPECT_NEAR(PlatformY(lift) - rising, 1.0f, 0.06f) << "one move at speed 2, not restarted";

    // Without the delay the direction flips at once, in the middle of the climb.
    lift.ChangeDirMove();
    EXPECT_TRUE(lift.IsMoveNegative());
    app.RunSeconds(0.2);
    EXPECT_LT(PlatformY(lift), rising + 1.0f);
}

TEST_F(ElevatorViewTest, AVelocityDrivenPlatformStopsPastEachEndAndComesBack)
{
    ElevatorView& lift = Lift("Machinery/ElevatorSlide");
    app.RunFrames(1);
    ASSERT_TRUE(lift.rig);
    EXPECT_NEAR(lift.GetPosMin().x, -1.0f, 1e-4f);
    EXPECT_NEAR(lift.GetPosMax().x, 1.0f, 1e-4f);
    app.RunSeconds(0.5);
    EXPECT_NEAR(lift.rig->transform().position().x, 0.0f, 0.1f);
    // The bound at x 2.0 ends the loop if the platform fails to stop at its end near 1.0, and the
    // next check then reports it.
    while (lift.isMove && lift.rig->transform().position().x < 2.0f)
        app.RunFrames(1);
    EXPECT_FALSE(lift.isMove);
    const float stopped = lift.rig->transform().position().x;
    EXPECT_NEAR(stopped, 1.0f, 0.1f);
    // The platform must still stand exactly where it stopped after 0.2 s. By 0.5 s the pause is
    // over and it has moved back by more than 0.2 units.
    app.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(lift.rig->transform().position().x, stopped);
    app.RunSeconds(0.3);
    EXPECT_TRUE(lift.isMove);
    EXPECT_TRUE(lift.IsMoveNegative());
    EXPECT_LT(lift.rig->transform().position().x, stopped - 0.2f);
}

TEST_F(ElevatorViewTest, OffTheComingArrowBlinksEveryPointFifteenSeconds)
{
    ElevatorView& lift = Lift();
    lift.isActive = false;
    app.RunFrames(1);
    // The samples fall just after the switches due at 0.15, 0.30 and 0.45 s, so the arrow reads
    // green, normal, green.
    app.RunSeconds(0.16);
    EXPECT_EQ(lift.positiveMesh->sharedMaterial, lift.greenMar);
    app.RunSeconds(0.15);
    EXPECT_EQ(lift.positiveMesh->sharedMaterial, lift.norMar);
    app.RunSeconds(0.15);
    EXPECT_EQ(lift.positiveMesh->sharedMaterial, lift.greenMar);
    EXPECT_NEAR(PlatformY(lift), -1.85f, 1e-4f) << "off, it does not move";
}

TEST_F(ElevatorViewTest, OnlyAQuarterTurnAboutZSwapsTheSizes)
{
    const struct
    {
        // Angles count modulo 360: 450 − 360 and −270 + 360 are both 90 and swap, while −90 and
        // 270 are the opposite turn and do not. An error of 0.0004 degrees is tolerated but 0.01
        // is not.
        float degrees;
        bool swapped;
    } cases[] = {
        {0.0f, false},   {90.0f, true},   {90.0004f, true}, {89.9996f, true}, {90.01f, false},
        {-90.0f, false}, {270.0f, false}, {450.0f, true},   {-270.0f, true},  {180.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElevatorView::IsQuarterTurn(c.degrees), c.swapped) << c.degrees;

    ElevatorView& lift = Lift();
    lift.transform().SetLocalEulerAngles({0, 0, 90.0f});
    // The sizes and the turn are set before the first frame, in which the elevator does the swap.
    lift.HEIGHT = 1.1f;
    lift.WIDTH = 4.6f;
    app.RunFrames(1);
    EXPECT_FLOAT_EQ(lift.HEIGHT, 4.6f);
    EXPECT_FLOAT_EQ(lift.WIDTH, 1.1f);
}

TEST_F(ElevatorViewTest, MissingMarkersOrPlatformKeepItStill)
{
    ElevatorView& lift = Lift();
    lift.min = nullptr;
    lift.max = nullptr;
    ElevatorView& bare = Lift();
    bare.elevator = nullptr;
    ElevatorView& stuck = Lift();
    stuck.speed = 0.0f;
    app.RunSeconds(1.0);
    EXPECT_NEAR(PlatformY(lift), -1.85f, 1e-4f);
    EXPECT_NEAR(PlatformY(stuck), -1.85f, 1e-4f);
    // With no platform to move, a reversal request must leave the direction as it was, both at
    // once and after the delay.
    bare.ChangeDirMove();
    bare.ChangeDirMoveWithDelay();
    app.RunSeconds(0.5);
    EXPECT_FALSE(bare.IsMoveNegative());
}
