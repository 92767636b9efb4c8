#include "engine/ui/CanvasGroupChain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {

bool CanvasGroupChain::AllowsInteraction(const GameObject& object)
{
    // A group destroyed since the last look changed the version before it could be freed.
    const std::uint64_t version = Runtime::Current().TreeVersion();
    if (version != mTreeVersion) {
        mTreeVersion = version;
        mGroups.clear();
        for (const Transform* t = &object.transform(); t; t = t->parent())
            for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
                mGroups.push_back(g);
    }
    return std::all_of(mGroups.begin(), mGroups.end(), [](const CanvasGroup* g) { return g->interactable; });
}

} // namespace engine
