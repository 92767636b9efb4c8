#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RaycastInputs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Routes the pointer to the user interface, once per frame right after input is sampled (so
// every script's Update already sees this frame's state): enter and exit as the top-most
// graphic under the pointer changes, down and select on press, up and click on release.
// A widget under the pointer hides it from the world: IsPointerOverGameObject.
class EventSystem final : public RuntimeSystem
{
public:
    int order() const override { return -100; }
    void OnFrameStart() override;

    // The event system of the current runtime (made on first use).
    static EventSystem& current();
    // True while the pointer is over a raycast-target graphic.
    static bool IsPointerOverGameObject();
    // Presses and releases the pointer on the active object with this name, as a player would
    // (down, up, click to its handlers). False, logged, when there is no such active object, it
    // has no click handler or it is not interactable.
    static bool ClickObjectByName(const std::string& name);

    GameObject* currentSelectedGameObject() const { return mSelected.Get(); }
    void SetSelectedGameObject(GameObject* object);
    GameObject* hoveredGameObject() const { return mHover.Get(); }
    // How many times the hover pass has raycast the canvases; it skips the raycast while the
    // pointer, the buttons and everything the raycast reads stay as they were.
    int raycastCount() const { return mRaycastCount; }

    // Typed text (UTF-8) from the window; delivered as textThisFrame() on the next frame.
    void PushTextInput(const std::string& utf8) { mPendingText += utf8; }
    const std::string& textThisFrame() const { return mFrameText; }
    // Set by a focused text field; the window turns the platform's text input on for it.
    bool textInputWanted() const { return mTextInputWanted; }
    void SetTextInputWanted(bool wanted) { mTextInputWanted = wanted; }

private:
    void UpdateHover(Vector2 position, bool buttonsChanged);
    bool HoverIsCurrent(Vector2 position, bool buttonsChanged, bool inputsChanged) const;
    void Press(Vector2 position);
    void Release(Vector2 position);

    std::vector<Ref<GameObject>> mEntered; // from the hovered object up to its root
    Ref<GameObject> mHover;
    Ref<GameObject> mPress; // received the down (or would receive the click)
    Ref<GameObject> mClickTarget;
    Ref<GameObject> mSelected;
    Vector2 mPressPosition;
    Vector2 mHoverPosition;
    bool mHoverKnown = false;
    RaycastInputs mHoverInputs;
    int mRaycastCount = 0;
    std::string mPendingText;
    std::string mFrameText;
    bool mTextInputWanted = false;
};

} // namespace engine
