#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class CanvasGroup;
class GameObject;

// The canvas groups over one object (its own and its ancestors'), looked up again only when
// the object tree changes shape: a button asks every frame whether it is interactable, and
// walking its parents' components each time cost more than the rest of the interface's frame.
class CanvasGroupChain
{
public:
    // Whether every group over `object` is interactable (the same object at every call).
    bool AllowsInteraction(const GameObject& object);

private:
    std::vector<const CanvasGroup*> mGroups;
    std::uint64_t mTreeVersion = 0;
};

} // namespace engine
