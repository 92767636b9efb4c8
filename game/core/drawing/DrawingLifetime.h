#pragma once

// How long a finished drawing lives: armed when the finger lifts while it is the newest
// drawing, it then counts `time` down in game time and is due once that reaches 0. A
// permanent drawing, or a time of 0 or less, never expires.
struct DrawingLifetime
{
    float time = 0.0f;
    bool isPermanent = true;
    bool armed = false;

    // One frame: `releasedAsNewest` when the finger lifted this frame while this drawing was the
    // newest. True once the drawing is due to go.
    bool Tick(bool releasedAsNewest, float deltaTime);
};
