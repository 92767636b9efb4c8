#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class EventSystem;
class GameObject;

// One pointer event as widgets receive it: screen pixels, origin bottom-left.
struct PointerEventData
{
    Vector2 position;
    Vector2 pressPosition;
    GameObject* pointerEnter = nullptr; // top-most object under the pointer
    GameObject* pointerPress = nullptr; // the object that received the press
    int button = 0;
};

// Components implement these to hear the pointer. The event system sends each event to the
// first object, from the top-most graphic under the pointer up through its parents, that has
// a component implementing the handler; enter and exit reach every object the pointer newly
// entered or left. The handlers are the event system's to call.
class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;

protected:
    friend class EventSystem;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;

protected:
    friend class EventSystem;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;

protected:
    friend class EventSystem;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;

protected:
    friend class EventSystem;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// A click: press and release on the same object.
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;

protected:
    friend class EventSystem;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

// Focus: a press selects the first object up from the pointer that implements this; pressing
// anywhere else deselects it.
class ISelectHandler
{
public:
    virtual ~ISelectHandler() = default;

protected:
    friend class EventSystem;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

} // namespace engine
