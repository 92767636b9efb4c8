/*
 * Keeps the registered animators and updates them once per animation phase. Each pass walks a
 * snapshot of Refs, so registrations changed by an update don't disturb the loop, and an animator
 * added meanwhile waits for the next pass.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {

AnimationSystem& AnimationSystem::Current()
{
    return Runtime::Current().GetOrAddSystem<AnimationSystem>();
}

void AnimationSystem::Add(Animator& animator)
{
    if (std::find(mAnimators.begin(), mAnimators.end(), &animator) == mAnimators.end())
        mAnimators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator)
{
    std::erase(mAnimators, &animator);
}

void AnimationSystem::OnBeforeLateUpdate()
{
    mSnapshot.assign(mAnimators.begin(), mAnimators.end());
    for (const Ref<Animator>& ref : mSnapshot)
        if (Animator* animator = ref.Get(); animator && animator->isActiveAndEnabled())
            animator->UpdateAnimation();
    mSnapshot.clear();
}

} // namespace engine
