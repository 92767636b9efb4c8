#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class CanvasSystem;
class Component;
class GameObject;
class Graphic;
class RectTransform;
class Transform;

// Everything CanvasSystem::Raycast reads, kept from one look to the next: the screen's size,
// the canvases, which live graphics catch the pointer, and on the way to each of those the
// boxes, scales and groups. While it stays the same the raycast gives the same answer at every
// point, so the pointer's hover needs no new raycast while the pointer is still. Which objects
// take part (the shape) is worked out again only when the object tree changes shape or a
// graphic starts or stops catching the pointer; a look in between compares their values alone.
// Branches without a graphic that catches the pointer are left out: nothing in them can be hit.
class RaycastInputs
{
public:
    // Looks again; true when anything differs from the last look (always at the first).
    bool Update(const CanvasSystem& canvases);

private:
    template <typename T, std::size_t N> struct Watched
    {
        const T* source;
        std::array<std::uint32_t, N> last{};
    };
    // The objects and components that take part, and the values read from them.
    struct Parts
    {
        std::vector<std::uintptr_t> shape; // which ones, in the raycast's order
        std::vector<Watched<Canvas, 8>> roots;
        std::vector<Watched<RectTransform, 10>> boxes;
        std::vector<Watched<Transform, 2>> scales;
        std::vector<Watched<CanvasGroup, 1>> groups;
        std::vector<Watched<Graphic, 1>> graphics; // every live one, whether it catches the pointer
        void Clear();
    };
    // What a component is to the raycast, found once per type: dynamic casts cost more than a
    // whole look.
    enum class Part { Other, Box, Group, Graphic };
    Part PartOf(const Component& component);
    void Plan(const CanvasSystem& canvases);
    void PlanGroups(const GameObject& object);
    bool PlanBranch(const GameObject& object);
    // Plans again; true, with the new parts and their values read, when the shape changed.
    bool Replan(const CanvasSystem& canvases);
    // Reads the values that place and block what can be hit; true when any changed.
    bool LookAtValues();

    Parts mParts;
    Parts mPlanned; // kept to plan into without allocating
    std::array<std::uint32_t, 2> mScreen{};
    std::uint64_t mTreeVersion = 0;
    std::vector<Canvas*> mCanvases;
    bool mLooked = false;
    std::vector<std::pair<const std::type_info*, Part>> mPartOfType;
};

} // namespace engine
