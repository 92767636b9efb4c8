#pragma once

namespace engine {

// Frame times, as the game reads them. Set by the runtime at the start of every frame and
// around each fixed step (inside FixedUpdate, deltaTime is fixedDeltaTime and time is fixedTime).
// timeScale scales everything but realtimeSinceStartup and fixedDeltaTime; at 0 no fixed step
// runs and game-time waits stall, while Update still runs with deltaTime 0.
struct Time
{
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;
    static inline float unscaledTime = 0.0f;
    static inline float fixedTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 0.3333f;
    static inline float timeScale = 1.0f;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    // The live clock: changes within a frame and keeps running in the background.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();

    static void Reset();
};

} // namespace engine
