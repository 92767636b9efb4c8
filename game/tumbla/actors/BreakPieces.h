#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics3d/Rigidbody.h"

#include <vector>

// The loose pieces a figure breaks into (enemies and allies share them): a container object
// under the figure, hidden until the break, whose children carry rigid bodies and colliders.
namespace BreakPieces {

// Hides the container and switches its AutoHide off, so the pieces wait unseen.
void Hide(engine::GameObject* container);

// Shows the container with its AutoHide on (the pieces vanish 5 s later), detaches it from the
// figure where it stands, and throws every piece: gravity on, layer "Default", a random local
// rotation (a, b, 0) with whole degrees 0..359, and a velocity (x, y, 0) with x in [-10, 10]
// and y in [-8, 8]. Missing pieces are skipped; a missing container shows nothing.
void Scatter(engine::GameObject* container, const std::vector<engine::Ref<engine::Rigidbody>>& pieces);

} // namespace BreakPieces
