#pragma once

namespace engine {

class Runtime;

// Prepares a run for frame statistics: the engine's systems count in their phases (physics,
// tweens, animation, drawing), the physics engines' own step times are measured inside their
// worlds' phases, and the gauges "bodies3d" and "bodies2d" count the bodies in each world.
// The probes only read the worlds (a step-time callback on Bullet, Box2D's profile).
void InstallFrameStatsProbes(Runtime& runtime);

} // namespace engine
