#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"

#include <vector>

// The page arithmetic the two level lists share: enough pages for every level (the last one
// may be part full, its spare slots hidden), page buttons that offer only pages that exist.
namespace LevelPages {

constexpr int Count(int total, int perPage)
{
    return (total + perPage - 1) / perPage;
}

// `page` moved by `step` when that page exists, else `page` unchanged.
constexpr int Step(int page, int step, int count)
{
    const int next = page + step;
    return next >= 0 && next < count ? next : page;
}

// The slot components of `content`'s children, in child order.
template <typename Slot> std::vector<engine::Ref<Slot>> Slots(const engine::Ref<engine::Transform>& content)
{
    std::vector<engine::Ref<Slot>> slots;
    if (content)
        for (engine::Transform* child : content->children())
            if (Slot* slot = child->gameObject().GetComponent<Slot>())
                slots.emplace_back(slot);
    return slots;
}

inline void SetButtons(engine::Selectable* previous, engine::Selectable* next, int page, int count)
{
    if (previous)
        previous->SetInteractable(page > 0);
    if (next)
        next->SetInteractable(page < count - 1);
}

} // namespace LevelPages
