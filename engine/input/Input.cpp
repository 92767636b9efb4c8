/*
 * Forwards each query to the current runtime's input system, so answers hold still until that
 * system samples again. Buttons other than 0 read as not pressed.
 */
#include "engine/input/Input.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
InputSystem& Sys()
{
    return Runtime::Current().input();
}
} // namespace

bool Input::GetMouseButtonDown(int button)
{
    return button == 0 && Sys().PointerDown();
}
bool Input::GetMouseButton(int button)
{
    return button == 0 && Sys().PointerHeld();
}
bool Input::GetMouseButtonUp(int button)
{
    return button == 0 && Sys().PointerUp();
}
Vector3 Input::mousePosition()
{
    return Vector3(Sys().PointerPosition());
}
int Input::touchCount()
{
    // A press and release within one frame still reads as one touch for that frame.
    return Sys().PointerHeld() ? 1 : 0;
}
bool Input::GetKey(KeyCode key)
{
    return Sys().KeyHeld(key);
}
bool Input::GetKeyDown(KeyCode key)
{
    return Sys().KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key)
{
    return Sys().KeyUp(key);
}

} // namespace engine
