/*
 * Checks the numeric options in turn and words the first problem found.
 */
#include "app/RunOptions.h"

#include <fmt/format.h>

#include <cmath>

namespace app {

namespace {
// Together with the longest run this bounds the frame count: 1e6 s at 1e-4 s is 1e10 frames, which
// fits a long long.
constexpr double kMinFrameTime = 1e-4;
} // namespace

std::optional<std::string> UsageProblem(const RunOptions& o)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(o.frameTime >= kMinFrameTime && o.frameTime <= 1.0))
        return fmt::format("--frame-time must be from {:g} to 1 second, got {:g}", kMinFrameTime, o.frameTime);
    if (o.frames && *o.frames < 1)
        return fmt::format("--frames must be 1 or more, got {}", *o.frames);
    if (o.seconds && !(*o.seconds > 0.0 && *o.seconds <= kMaxRunSeconds))
        return fmt::format("--seconds must be above 0 and at most {:g}, got {:g}", kMaxRunSeconds, *o.seconds);
    if (o.level && *o.level < 1)
        return fmt::format("--level must be 1 or more, got {}", *o.level);
    for (int frame : o.saveFrames)
        if (frame < 1)
            return fmt::format("--save-frames takes frame numbers from 1, got {}", frame);
    return std::nullopt;
}

} // namespace app
