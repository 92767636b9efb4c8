#pragma once

namespace engine {

// Registers Animator with the type registry and teaches Resources to load animation clips
// (<path>.anim.json) and animator controllers (<path>.controller.json).
void RegisterAnimationTypes();

} // namespace engine
