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

// At most this many pieces fly at once, every figure's counted (a container counts until its
// AutoHide hides it or it goes with the scene). A break that would pass it throws no pieces:
// the container stays hidden, the rest of the break (effect, sound, hiding) goes on. A crowd
// breaking together so costs what ten figures do: 200 grumps stacked on one spot would
// otherwise throw 1,200 overlapping pieces, some 360,000 touching pairs in one step.
constexpr int MAX_FLYING_PIECES = 60;

// Shows the container with its AutoHide on (the pieces vanish 5 s later), detaches it from the
// figure where it stands, and throws every piece: gravity on, layer "Default", a random local
// rotation (a, b, 0) with whole degrees 0..359, and a velocity (x, y, 0) with x in [-10, 10]
// and y in [-8, 8]. Missing pieces are skipped; a missing container shows nothing.
void Scatter(engine::GameObject* container, const std::vector<engine::Ref<engine::Rigidbody>>& pieces);

// Pieces thrown and not yet hidden.
int FlyingPieces();

} // namespace BreakPieces
