/*
 * Reads the current runtime's clock, giving 0 when there is no runtime, and puts the static frame
 * values back to the defaults they are declared with.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

double Time::realtimeSinceStartupAsDouble()
{
    return Runtime::HasCurrent() ? Runtime::Current().clock().Now() : 0.0;
}

float Time::realtimeSinceStartup()
{
    return static_cast<float>(realtimeSinceStartupAsDouble());
}

void Time::Reset()
{
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 0.3333f;
    timeScale = 1.0f;
    frameCount = 0;
    inFixedTimeStep = false;
}

} // namespace engine
