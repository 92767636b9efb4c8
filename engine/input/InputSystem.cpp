/*
 * Turns the events queued since the last sample into one frame's state. Raw state follows the
 * events in order, and the held flags are derived from it once the queue is used up.
 */
#include "engine/input/InputSystem.h"

namespace engine {

void InputSystem::Sample()
{
    // Nothing pushed after a frame without edges leaves every state as it is.
    if (mQueue.empty() && !mEdges)
        return;
    // Edges last for one sample, so they are wiped before the queue is read.
    mPointerDown = mPointerUp = false;
    mKeysDown.fill(false);
    mKeysUp.fill(false);
    for (const InputEvent& e : mQueue) {
        switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            mPosition = e.position;
            if (!mPressed)
                mPointerDown = true;
            mPressed = true;
            break;
        case InputEvent::Kind::PointerMove:
            mPosition = e.position;
            break;
        case InputEvent::Kind::PointerUp:
            mPosition = e.position;
            if (mPressed)
                mPointerUp = true;
            mPressed = false;
            break;
        case InputEvent::Kind::KeyDown:
            // Only a change of raw state makes an edge, so repeated downs from a held key count
            // once.
            if (!mKeyState[static_cast<size_t>(e.key)])
                mKeysDown[static_cast<size_t>(e.key)] = true;
            mKeyState[static_cast<size_t>(e.key)] = true;
            break;
        case InputEvent::Kind::KeyUp:
            if (mKeyState[static_cast<size_t>(e.key)])
                mKeysUp[static_cast<size_t>(e.key)] = true;
            mKeyState[static_cast<size_t>(e.key)] = false;
            break;
        }
    }
    mQueue.clear();
    // Held through the frame if pressed at its end, or pressed and released within it.
    mPointerHeld = mPressed || mPointerDown;
    // Remembered so that the next sample runs even with an empty queue; otherwise a down or up
    // flag would stay set.
    mEdges = mPointerDown || mPointerUp;
    for (size_t i = 0; i < mKeys.size(); ++i) {
        mKeys[i] = mKeyState[i] || mKeysDown[i];
        mEdges = mEdges || mKeysDown[i] || mKeysUp[i];
    }
}

} // namespace engine
