/*
 * Drives a session with a clock that moves only when told to, so game time per frame does not
 * depend on how fast the machine runs.
 */
#include "app/HeadlessRunner.h"

#include "app/RunSession.h"
#include "app/ScriptPlayer.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"

namespace app {

int RunHeadless(const RunOptions& options)
{
    auto clock = std::make_unique<engine::ManualClock>();
    // Taken before the clock is moved into the session; moving the unique_ptr leaves the object in
    // place, so the loop can still advance it.
    engine::ManualClock& manual = *clock;
    return RunSession(options, std::move(clock), [&](engine::Runtime& runtime, long long& framesRun) {
        const auto* player = runtime.GetSystem<ScriptPlayer>();
        const long long frames = HeadlessFrameBudget(options, player ? player->LastActionTime() : 0.0);
        auto& render = runtime.GetOrAddSystem<engine::RenderSystem>();
        render.SetDrawOnDemand(true);
        if (!options.saveFrames.empty())
            render.SetFrameCaptures({options.saveFrames.begin(), options.saveFrames.end()}, options.saveFramesDir);
        for (; framesRun < frames && !runtime.QuitRequested(); ++framesRun) {
            // The clock steps first, so the very first frame already sees one frame time gone by.
            manual.Advance(options.frameTime);
            runtime.Frame();
        }
        if (!options.screenshotPath.empty() && !engine::ScreenCapture::SaveScreenshot(options.screenshotPath))
            return 3;
        return 0;
    });
}

} // namespace app
