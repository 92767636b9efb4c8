/*
 * Finds the graphic under the pointer and turns what changed into enter, exit, down, up, click and
 * select calls on components. OnFrameStart drives it: UpdateHover settles mHover, which Press and
 * Release then read. Press keeps its targets in mPress and mClickTarget, because the matching
 * Release may come many frames later.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/services/Log.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace engine {

namespace {
template <typename H> std::vector<H*> HandlersOn(GameObject& object)
{
    // The list is complete before Send makes its first call, so a handler that adds components
    // does not disturb this loop, and one disabled by an earlier handler in the same Send is still
    // called.
    std::vector<H*> out;
    for (const auto& c : object.components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled())
            out.push_back(h);
    return out;
}

// The first object from `start` up through its parents with a handler of type H.
template <typename H> GameObject* FindHandlerObject(GameObject* start)
{
    for (GameObject* go = start; go; go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr)
        if (!HandlersOn<H>(*go).empty())
            return go;
    return nullptr;
}

template <typename H, typename F> void Send(GameObject* target, F&& call)
{
    if (!target)
        return;
    for (H* h : HandlersOn<H>(*target))
        call(*h);
}

// Null while no canvas system exists; looking does not create one.
CanvasSystem* Canvases()
{
    return Runtime::Current().GetSystem<CanvasSystem>();
}
} // namespace

EventSystem& EventSystem::current()
{
    return Runtime::Current().GetOrAddSystem<EventSystem>();
}

bool EventSystem::IsPointerOverGameObject()
{
    if (!Runtime::HasCurrent())
        return false;
    auto* system = Runtime::Current().GetSystem<EventSystem>();
    return system && system->mHover;
}

void EventSystem::OnFrameStart()
{
    mFrameText = std::move(mPendingText);
    // A moved-from string has unspecified contents, so it is emptied before new text is appended.
    mPendingText.clear();
    const InputSystem& input = Runtime::Current().input();
    const Vector2 position = input.PointerPosition();
    const bool buttonsChanged = input.PointerDown() || input.PointerUp();
    if (input.PointerDown()) {
        // Press acts on mHover, which must first match this frame's position. The second pass
        // below runs because the press handlers may have changed the interface; a frame with a
        // press therefore raycasts twice.
        UpdateHover(position, buttonsChanged);
        Press(position);
    }
    UpdateHover(position, buttonsChanged);
    if (input.PointerUp())
        Release(position);
}

// The last raycast still holds when nothing it read has changed. A destroyed object in the
// entered chain also forces one: a new object may since have taken its place in memory.
bool EventSystem::HoverIsCurrent(Vector2 position, bool buttonsChanged, bool inputsChanged) const
{
    return mHoverKnown && !buttonsChanged && !inputsChanged && position.x == mHoverPosition.x &&
           position.y == mHoverPosition.y &&
           std::all_of(mEntered.begin(), mEntered.end(), [](const Ref<GameObject>& r) { return bool(r); });
}

void EventSystem::UpdateHover(Vector2 position, bool buttonsChanged)
{
    CanvasSystem* canvases = Canvases();
    // Asked before HoverIsCurrent, so the recorded inputs are brought up to date even when the
    // buttons or position force a raycast anyway.
    const bool inputsChanged = canvases && mHoverInputs.Update(*canvases);
    if (HoverIsCurrent(position, buttonsChanged, inputsChanged))
        return;
    mHoverPosition = position;
    mHoverKnown = true;
    ++mRaycastCount;
    GameObject* hit = canvases ? canvases->Raycast(position) : nullptr;
    std::vector<Ref<GameObject>> chain;
    for (GameObject* go = hit; go; go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr)
        chain.emplace_back(go);
    PointerEventData data{position, mPressPosition, hit, mPress.Get()};
    // Only the difference between the two chains is told. Moving from button A to button B inside
    // the same panel sends exit to A and enter to B, while the panel hears nothing.
    for (const auto& old : mEntered)
        if (old && std::find(chain.begin(), chain.end(), old) == chain.end())
            Send<IPointerExitHandler>(old.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    for (const auto& now : chain)
        if (std::find(mEntered.begin(), mEntered.end(), now) == mEntered.end())
            Send<IPointerEnterHandler>(now.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    // Stored after the calls, so enter and exit handlers still read the previous object from
    // hoveredGameObject().
    mEntered = std::move(chain);
    mHover = hit;
}

void EventSystem::Press(Vector2 position)
{
    GameObject* hit = mHover.Get();
    mPressPosition = position;
    GameObject* down = FindHandlerObject<IPointerDownHandler>(hit);
    // Down and click are looked up separately, since a child may take the down while its parent
    // takes the click. Without a down handler the click target becomes mPress and so receives the
    // up.
    mClickTarget = FindHandlerObject<IPointerClickHandler>(hit);
    mPress = down ? down : mClickTarget.Get();
    // With no select handler up the chain this passes null, which clears the selection.
    SetSelectedGameObject(FindHandlerObject<ISelectHandler>(hit));
    PointerEventData data{position, position, hit, mPress.Get()};
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Release(Vector2 position)
{
    PointerEventData data{position, mPressPosition, mHover.Get(), mPress.Get()};
    // The up goes to the object that took the press, even if the pointer has since left it.
    Send<IPointerUpHandler>(mPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickUnder = FindHandlerObject<IPointerClickHandler>(mHover.Get());
    // A click needs the same click handler object at press and release; the null test keeps two
    // misses from counting as a match.
    if (clickUnder && clickUnder == mClickTarget.Get())
        Send<IPointerClickHandler>(clickUnder, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    mPress = nullptr;
    mClickTarget = nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object)
{
    if (mSelected.Get() == object)
        return;
    GameObject* previous = mSelected.Get();
    // Set before the calls, so handlers already see the new selection. Deselect goes first: an
    // InputField turns text input off there and on in OnSelect, so the other order would leave it
    // off when moving between two fields.
    mSelected = object;
    Send<ISelectHandler>(previous, [](ISelectHandler& h) { h.OnDeselect(); });
    Send<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::ClickObjectByName(const std::string& name)
{
    GameObject* target = GameObject::Find(name);
    if (!target) {
        Debug::LogWarningf("ClickObjectByName: no active object named '{}'", name);
        return false;
    }
    const auto clickHandlers = HandlersOn<IPointerClickHandler>(*target);
    if (clickHandlers.empty()) {
        Debug::LogWarningf("ClickObjectByName: '{}' has nothing to click", name);
        return false;
    }
    for (auto* selectable : target->GetComponents<Selectable>()) {
        if (!selectable->IsInteractable()) {
            Debug::LogWarningf("ClickObjectByName: '{}' is not interactable", name);
            return false;
        }
    }
    Vector2 at;
    if (auto* rt = target->GetComponent<RectTransform>())
        at = rt->screenRect().center();
    current().SetSelectedGameObject(FindHandlerObject<ISelectHandler>(target));
    // No raycast is made and the state of a real press is left alone, so an object covered by
    // another can be clicked this way. Down and up go only to handlers on the target itself, not
    // to its parents.
    PointerEventData data{at, at, target, target};
    Send<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    Send<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    Send<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    return true;
}

} // namespace engine
