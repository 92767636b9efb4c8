#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RuntimeSystem.h"

namespace engine {

class Collider;
class GameObject;

// Pointer messages over 3D colliders, as the mouse messages of scripts: at frame start, once
// input is sampled, a press casts a ray from the main camera through the pointer (along +z,
// default raycast layers, triggers as the world's queries take them). The scripts on the hit
// collider's object (and on its body's object, when that is another one) get OnMouseDown. The
// release gives that same object OnMouseUp wherever the pointer is, then OnMouseUpAsButton when
// the ray still meets the same collider. An object destroyed in between gets nothing.
class MouseEvents3D final : public RuntimeSystem
{
public:
    // The current runtime's, added on first use.
    static MouseEvents3D& Get();

    void OnFrameStart() override;

private:
    Collider* ColliderUnderPointer() const;

    Ref<Collider> mPressed;
};

} // namespace engine
