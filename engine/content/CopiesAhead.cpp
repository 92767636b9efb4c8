/*
 * Keeps one process-wide list of ready copies for each template. Make fills a template's list with
 * clones that belong to no scene, Take hands them out from the back, and KeepOnly destroys the
 * copies of templates no longer wanted. A copy that was destroyed or put into a scene while it
 * waited is pruned or passed over, not handed out.
 */
#include "engine/content/CopiesAhead.h"

#include "engine/content/ObjectCloner.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {

struct Copies
{
    Ref<GameObject> original;
    std::vector<Ref<GameObject>> copies;
};

// Few templates at a time (a level and its pools): a list is enough.
std::vector<Copies>& Lists()
{
    static std::vector<Copies> lists;
    return lists;
}

// A waiting copy that nothing has destroyed and no scene has taken.
bool StillWaiting(const Ref<GameObject>& copy)
{
    const GameObject* go = copy.Get();
    return go && !go->IsDestroyPending() && go->sceneHandle() == GameObject::kNoScene;
}

void Prune()
{
    auto& lists = Lists();
    // Copies go first, so that a list emptied by this pass is dropped by the next line.
    for (Copies& w : lists)
        std::erase_if(w.copies, [](const Ref<GameObject>& copy) { return !StillWaiting(copy); });
    std::erase_if(lists, [](const Copies& w) { return !w.original || w.copies.empty(); });
}

// The pointer holds only until Lists() next grows or shrinks.
Copies* Find(const GameObject& original)
{
    for (Copies& w : Lists())
        if (w.original.Get() == &original)
            return &w;
    return nullptr;
}

// Whether a copy would carry every live component of the tree (ObjectCloner leaves out, and
// reports, the classes it cannot make).
bool Copyable(const GameObject& go)
{
    for (const auto& component : go.components()) {
        const Component& c = *component;
        // The transform comes with the new object and dying components are not copied, so neither
        // needs a factory.
        if (&c == &go.transform() || !c.IsAlive() || c.IsDestroyPending())
            continue;
        const TypeInfo* info = TypeRegistry::Find(typeid(c));
        if (!info || !info->create)
            return false;
    }
    return std::all_of(go.transform().children().begin(), go.transform().children().end(), [](const Transform* child) {
        return child->gameObject().IsDestroyPending() || Copyable(child->gameObject());
    });
}

} // namespace

void CopiesAhead::Make(GameObject& original, int count)
{
    if (original.sceneHandle() != GameObject::kNoScene || original.IsDestroyPending() || !Copyable(original))
        return;
    // Must come before Find: it erases lists, which would leave the found pointer dangling.
    Prune();
    Copies* waiting = Find(original);
    if (!waiting)
        waiting = &Lists().emplace_back(Copies{Ref<GameObject>(&original), {}});
    // With 2 waiting and a count of 5, three are made. The cast keeps the comparison signed, so a
    // negative count makes none.
    while (static_cast<int>(waiting->copies.size()) < count) {
        ObjectCloner cloner(ObjectCloner::Target::Template);
        waiting->copies.emplace_back(&cloner.Clone(original, nullptr, original.name + "(Clone)"));
    }
}

void CopiesAhead::KeepOnly(const std::vector<const GameObject*>& originals)
{
    Prune();
    std::erase_if(Lists(), [&](Copies& w) {
        if (std::find(originals.begin(), originals.end(), w.original.Get()) != originals.end())
            return false;
        // Prune has just dropped the dead references, so Get is not null here.
        for (const Ref<GameObject>& copy : w.copies)
            Runtime::Current().Destroy(*copy.Get());
        return true;
    });
}

GameObject* CopiesAhead::Take(const GameObject& original)
{
    Copies* waiting = Find(original);
    if (!waiting)
        return nullptr;
    // Copies may have died since the last Prune, so they are popped until a live one turns up. An
    // emptied list stays until the next Prune.
    while (!waiting->copies.empty()) {
        Ref<GameObject> copy = std::move(waiting->copies.back());
        waiting->copies.pop_back();
        if (StillWaiting(copy)) {
            copy->SetActive(original.activeSelf());
            return copy.Get();
        }
    }
    return nullptr;
}

size_t CopiesAhead::Waiting(const GameObject& original)
{
    const auto* waiting = Find(original);
    return waiting ? static_cast<size_t>(std::count_if(waiting->copies.begin(), waiting->copies.end(), StillWaiting))
                   : 0;
}

} // namespace engine
