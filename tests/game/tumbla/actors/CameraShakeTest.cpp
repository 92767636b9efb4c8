/*
 * Checks that a shake moves a transform within a radius while its duration lasts and then puts it
 * back. One test shakes a separate camera under a rig, the other the component's own transform.
 * Both call Reset first, because the instance is reached through a static accessor.
 */
#include "game/tumbla/actors/CameraShake.h"

#include "support/HeadlessApp.h"

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

using engine::Vector3;

TEST(CameraShake, ShakesWithinItsRadiusAndEndsAtRest)
{
    CameraShake::Reset();
    testing_support::HeadlessApp app{0.05f};
    engine::GameObject& rig = engine::GameObject::Create("CameraRig");
    // The rig stays inactive until camTransform is set, since activation is when the component
    // records the resting position it later returns to.
    rig.SetActive(false);
    engine::GameObject& camera = engine::GameObject::Create("Camera", &rig.transform());
    const Vector3 rest{1, 2, -10};
    camera.transform().SetLocalPosition(rest);
    auto& shake = rig.AddComponent<CameraShake>();
    shake.camTransform = &camera.transform();
    rig.SetActive(true);
    ASSERT_EQ(CameraShake::Instance(), &shake);
    EXPECT_EQ(shake.originalPos, rest);

    shake.shakeDuration = 0.35f;
    bool moved = false;
    for (int i = 0; i < 7; ++i) {
        app.RunFrames(1);
        const Vector3 offset = camera.transform().localPosition() - rest;
        EXPECT_LE(offset.magnitude(), shake.shakeAmount + 1e-5f);
        moved = moved || offset.magnitude() > 0.0f;
    }
    EXPECT_TRUE(moved);
    // Seven frames of 0.05 s nominally use up the 0.35 s. Two more absorb rounding, and the
    // duration must then be exactly zero.
    app.RunFrames(2);
    EXPECT_EQ(shake.shakeDuration, 0.0f);
    EXPECT_EQ(camera.transform().localPosition(), rest);
    EXPECT_EQ(rig.transform().localPosition(), Vector3::zero()); // only the camera shook
}

TEST(CameraShake, ShakesItsOwnTransformWhenNoneIsGiven)
{
    CameraShake::Reset();
    testing_support::HeadlessApp app{0.05f};
    CameraShake* shake = CameraShake::Instance(); // made on first use
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->camTransform.Get(), &shake->transform());
    shake->shakeDuration = 0.1f;
    app.RunFrames(4);
    EXPECT_EQ(shake->transform().localPosition(), Vector3::zero());
}
