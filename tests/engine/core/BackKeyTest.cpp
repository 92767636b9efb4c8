/*
 * Queues Escape presses in a bare Runtime and notes which of two popup handlers answers each.
 */
#include "engine/input/BackKey.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;

// Escape goes to the popup on top, and to it alone; with none open it does nothing.
TEST(BackKey, EscapeClosesTheNewestPopupOnly)
{
    Runtime runtime(std::make_unique<ManualClock>());
    runtime.AddSystem<BackKeySystem>();
    auto escape = [&] {
        runtime.input().Push({InputEvent::Kind::KeyDown, {}, KeyCode::Escape});
        runtime.input().Push({InputEvent::Kind::KeyUp, {}, KeyCode::Escape});
        runtime.Frame();
    };
    escape();
    std::string closed;
    int settings = 0;
    int shop = 0;
    // The handler captures settings by reference, because its id is known only after Subscribe
    // returns.
    settings = BackKey::Subscribe([&] {
        closed += "settings ";
        BackKey::Unsubscribe(settings);
    });
    shop = BackKey::Subscribe([&] {
        closed += "shop ";
        BackKey::Unsubscribe(shop);
    });
    escape();
    EXPECT_EQ(closed, "shop ");
    // A frame without new input must not repeat the last press.
    runtime.Frame();
    EXPECT_EQ(closed, "shop ");
    escape();
    escape();
    EXPECT_EQ(closed, "shop settings ");
    // With no handler left, Press returns false.
    EXPECT_FALSE(BackKey::Press());
}
