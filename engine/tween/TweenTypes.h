#pragma once

namespace engine {

// What happens at the end of each loop: Restart jumps back to the start value, Yoyo plays the
// odd loops backwards, Incremental starts each loop where the previous one ended.
enum class LoopType { Restart, Yoyo, Incremental };

// The frame phase a tween advances in: Normal after every Update, Late after every LateUpdate,
// Fixed after every FixedUpdate (so never while Time::timeScale is 0).
enum class UpdateType { Normal, Late, Fixed };

// How a rotation tween reads its end angles: Fast turns each axis the shortest way (end taken
// mod 360); FastBeyond360 turns by end − start exactly, so 0 → 360 is a full turn.
enum class RotateMode { Fast, FastBeyond360 };

// Path shapes: straight segments between waypoints.
enum class PathType { Linear };

// Components a vector or colour tween writes (the others are left as the target has them).
enum AxisConstraint : unsigned {
    AxisNone = 0,
    AxisX = 1u << 0,
    AxisY = 1u << 1,
    AxisZ = 1u << 2,
    AxisW = 1u << 3, // a colour's alpha
    AxisAll = AxisX | AxisY | AxisZ | AxisW,
};

} // namespace engine
