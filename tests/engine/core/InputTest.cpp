/*
 * Checks that queued input events become held states and one-frame edges. Events are pushed
 * between frames and take effect in the next one, so each test pushes, runs a frame and then
 * queries the static Input functions.
 */
#include "support/HeadlessApp.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::HeadlessApp;

TEST(Input, PointerEdgesHoldForOneFrameAndATapInsideOneFrameCountsAsBoth)
{
    HeadlessApp app;
    auto& input = app.runtime.input();
    input.Push({InputEvent::Kind::PointerDown, {10, 20}});
    app.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    app.RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    input.Push({InputEvent::Kind::PointerUp, {12, 20}});
    app.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Press and release reach the same frame, so both edges must show there even though the button
    // ends up released.
    input.Push({InputEvent::Kind::PointerDown, {1, 1}});
    input.Push({InputEvent::Kind::PointerUp, {1, 1}});
    app.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    app.RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(Input, KeysHeldAndEdges)
{
    HeadlessApp app;
    app.runtime.input().Push({InputEvent::Kind::KeyDown, {}, KeyCode::Space});
    app.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // With no new event the edge is gone after one frame, while the key stays held because no
    // KeyUp came.
    app.RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(KeyCodeFromName("F11"), KeyCode::F11);
}
