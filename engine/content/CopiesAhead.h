#pragma once

#include "engine/core/GameObject.h"

#include <cstddef>
#include <vector>

namespace engine {

// Copies of templates made ahead, in frames with time to spare, so that the frame that
// instantiates them (a level's load) only takes them. A waiting copy is a template object:
// outside every scene, never awake, never updated. Instantiate takes one of its original and the
// runtime makes it part of the scene as if it were copied then (Runtime::Adopt).
//
// A copy is of its original as it was when made, so copies are made of templates, which play
// leaves as they are; only the root's own active flag is taken from the original again when the
// copy is taken (a pool switches its template off while it fills). Nothing is made ahead of a
// template with a component class that cannot be copied: the copy made in play tells of it where
// it always did.
class CopiesAhead
{
public:
    // Makes copies of the template until `count` wait.
    static void Make(GameObject& original, int count);
    // Lets go of the copies of every template but these: a game keeps one load's worth.
    static void KeepOnly(const std::vector<const GameObject*>& originals);
    // A waiting copy of `original`, which it no longer waits for; null when none waits.
    static GameObject* Take(const GameObject& original);
    static size_t Waiting(const GameObject& original);
};

} // namespace engine
