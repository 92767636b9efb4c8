#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RuntimeSystem.h"

#include <vector>

namespace engine {

class Animator;

// Updates every active animator of the current runtime in the animation phase
// (RuntimeSystem::OnBeforeLateUpdate), in the order they became active. An animator switched
// off by another one's track this frame is not updated.
class AnimationSystem final : public RuntimeSystem
{
public:
    static AnimationSystem& Current();

    void Add(Animator& animator);
    void Remove(Animator& animator);
    int AnimatorCount() const { return static_cast<int>(mAnimators.size()); }

    void OnBeforeLateUpdate() override;

private:
    std::vector<Animator*> mAnimators;    // removed by the animators on disable or death
    std::vector<Ref<Animator>> mSnapshot; // reused each frame: tracks may switch animators off
};

} // namespace engine
