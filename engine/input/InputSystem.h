#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

#include <array>
#include <vector>

namespace engine {

// One raw input event, in screen pixels (origin bottom-left, as the game reads positions).
struct InputEvent
{
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Kind kind;
    Vector2 position;
    KeyCode key = KeyCode::None;
};

// Input is sampled once per frame and holds still for the rest of it. Sources (the window,
// a script, a test) push events; a press and release inside one frame still count as both.
class InputSystem
{
public:
    void Push(const InputEvent& event) { mQueue.push_back(event); }
    void Sample();

    bool PointerDown() const { return mPointerDown; }
    bool PointerHeld() const { return mPointerHeld; }
    bool PointerUp() const { return mPointerUp; }
    Vector2 PointerPosition() const { return mPosition; }
    bool KeyHeld(KeyCode k) const { return mKeys[static_cast<size_t>(k)]; }
    bool KeyDown(KeyCode k) const { return mKeysDown[static_cast<size_t>(k)]; }
    bool KeyUp(KeyCode k) const { return mKeysUp[static_cast<size_t>(k)]; }

private:
    std::vector<InputEvent> mQueue;
    bool mPressed = false; // raw state after the events so far
    bool mPointerDown = false;
    bool mPointerHeld = false;
    bool mPointerUp = false;
    bool mEdges = false; // a press, release or key edge in the last sample
    Vector2 mPosition;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> mKeyState{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> mKeys{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> mKeysDown{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> mKeysUp{};
};

} // namespace engine
