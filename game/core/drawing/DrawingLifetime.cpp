/*
 * Counts an armed drawing's time down and reports the frame it runs out.
 */
#include "game/core/drawing/DrawingLifetime.h"

bool DrawingLifetime::Tick(bool releasedAsNewest, float deltaTime)
{
    if (releasedAsNewest)
        armed = true;
    if (!armed || isPermanent || time <= 0.0f)
        return false;
    time -= deltaTime;
    // True only once: later calls stop at the check above, unless `time` is set again.
    return time <= 0.0f;
}
