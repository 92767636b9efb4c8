#pragma once

#include "engine/core/RuntimeSystem.h"

#include <functional>

namespace engine {

// "Back" for the whole app: Escape on a desktop, where a phone has its back button. A screen
// that opens a popup subscribes a handler that closes it and removes the handler when the
// popup goes; the newest handler (the popup on top) alone hears each press. With no handler,
// Escape does nothing.
class BackKey
{
public:
    static int Subscribe(std::function<void()> handler);
    static void Unsubscribe(int id);
    // Calls the newest handler; false when there is none.
    static bool Press();
};

// Presses BackKey once per Escape press, after input is sampled each frame.
class BackKeySystem final : public RuntimeSystem
{
public:
    void OnFrameStart() override;
};

} // namespace engine
