/*
 * Measures how hard the black hole and the fan push bodies, and when they start. Both tests let a
 * body gather speed for one second and compare it with the value that SpeedAfter works out, within
 * ten percent. The black hole waits for FinishDrawing, while the fan pushes from the start and
 * only its visible wind waits. The fan test then follows one rise and fade of the wind into the
 * next.
 */
#include "game/hivora/props/PropScene.h"

#include "game/hivora/props/BlackHoleController.h"
#include "game/hivora/props/FanController.h"

#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::RigidbodyType2D;

namespace {

// Speed gained in `seconds` by a body of `mass` under a push tuned as a force added every frame
// at 60 frames a second, each frame's force acting for one physics step.
float SpeedAfter(float strength, float mass, float seconds)
{
    // Each frame's force adds strength * fixedDeltaTime / mass to the speed, sixty times a second.
    // A strength of 10 on a mass of 10 for one second gives 60 * fixedDeltaTime, which is 1.2 for
    // a step of 0.02.
    return strength * 60.0f * engine::Time::fixedDeltaTime * seconds / mass;
}

} // namespace

TEST(HivoraBlackHole, PullsItsPetsOnlyOnceTheWallIsFinishedWhateverTheFrameRate)
{
    const struct
    {
        // The expected speed is the same at 30, 60 and 144 frames a second, so a pull applied once
        // per drawn frame would fail.
        double frameSeconds;
    } cases[] = {{1.0 / 60.0}, {1.0 / 30.0}, {1.0 / 144.0}};
    for (const auto& c : cases) {
        PropScene props;
        Player& near = props.Pet({3.0f, 0.0f, 0.0f});
        near.GetComponent<engine::Rigidbody2D>()->SetMass(10.0f);
        GameObject& hole = props.Build("BlackHole", {0.0f, 4.0f, 0.0f});
        auto& pull = hole.AddComponent<BlackHoleController>();
        pull.lvController = props.level;
        pull.dogs.emplace_back(&near);
        // An empty entry in the list must be skipped without upsetting the pull on the others.
        pull.dogs.emplace_back(nullptr);
        PropScene::Wake(hole);
        props.scene.app.RunSeconds(0.5);
        EXPECT_FALSE(pull.mSuck);
        EXPECT_FLOAT_EQ(near.transform().position().x, 3.0f);
        props.FinishDrawing();
        auto* body = near.GetComponent<engine::Rigidbody2D>();
        ASSERT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
        // Adding 0.5 rounds to the nearest whole frame; a quotient just under 144 would otherwise
        // be cut to 143.
        for (int i = 0; i < static_cast<int>(1.0 / c.frameSeconds + 0.5); ++i)
            props.scene.app.RunFrame(c.frameSeconds);
        const engine::Vector2 v = body->velocity();
        const float expected = SpeedAfter(BlackHoleController::PULL, 10.0f, 1.0f);
        EXPECT_NEAR(v.magnitude(), expected, 0.1f * expected) << c.frameSeconds;
        // The hole at (0, 4) lies up and to the left of the pet at (3, 0), so the pull has a
        // negative x and a positive y.
        EXPECT_LT(v.x, 0.0f);
        EXPECT_GT(v.y, 0.0f);
    }
}

TEST(HivoraFan, PushesItsBodiesAndTheWallFromTheStartAndBlowsOnceTheWallIsFinished)
{
    PropScene props;
    GameObject& box = props.Build("Box", {-3.0f, 0.0f, 0.0f});
    auto& boxBody = props.Body(box, RigidbodyType2D::Dynamic);
    boxBody.SetMass(10.0f);
    PropScene::Wake(box);
    GameObject& wall = props.Build("Wall", {3.0f, 0.0f, 0.0f});
    auto& wallBody = props.Body(wall, RigidbodyType2D::Dynamic);
    wallBody.SetMass(10.0f);
    PropScene::Wake(wall);
    // The wall is not in playerRigLst; the fan reaches it through the game manager's _drawObj.
    props.scene.game->_drawObj = &wall;
    Player& pet = props.Pet({0.0f, -3.0f, 0.0f});

    GameObject& fanObject = props.Build("Fan", {0.0f, 0.0f, 0.0f});
    GameObject& wind = GameObject::Create("Wind", &fanObject.transform());
    auto& sprite = wind.AddComponent<engine::SpriteRenderer>();
    auto& fan = fanObject.AddComponent<Hivora::FanController>();
    fan.lvController = props.level;
    fan.force = {0.0f, 10.0f};
    fan.wind = &wind;
    // The pet's body is listed beside the box, yet it must not move before the wall is finished.
    // The null entry has to be skipped.
    fan.playerRigLst = {&boxBody, pet.GetComponent<engine::Rigidbody2D>(), nullptr};
    PropScene::Wake(fanObject);
    EXPECT_FALSE(wind.activeSelf());

    props.scene.app.RunSeconds(1.0);
    const float expected = SpeedAfter(10.0f, 10.0f, 1.0f);
    EXPECT_NEAR(boxBody.velocity().y, expected, 0.1f * expected);
    EXPECT_NEAR(wallBody.velocity().y, expected, 0.1f * expected);
    EXPECT_FLOAT_EQ(pet.transform().position().y, -3.0f);
    EXPECT_FALSE(wind.activeSelf());

    props.FinishDrawing();
    EXPECT_TRUE(wind.activeSelf());
    // FinishDrawing shows the wind at once, at 0.9 opacity, before another frame runs.
    EXPECT_FLOAT_EQ(sprite.color.a, 0.9f);
    props.scene.app.RunSeconds(0.26);
    // The wind fades as it rises: from 0.9 to 0.4 by 0.26 seconds, and to nothing by 0.56.
    EXPECT_NEAR(sprite.color.a, 0.4f, 1e-4f);
    EXPECT_GT(wind.transform().localPosition().y, 1.0f);
    props.scene.app.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.0f);
    // The wind starts over from the fan once it has risen.
    props.scene.app.RunSeconds(0.2);
    EXPECT_LT(wind.transform().localPosition().y, 2.0f);
    EXPECT_GT(sprite.color.a, 0.5f);
}
