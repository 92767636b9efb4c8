#pragma once

namespace app {

// A small scene of our own that exercises objects, timed routines and the store; it stands in
// as the first scene until the game's own scenes exist.
void RegisterDemoScene();

} // namespace app
