#include "app/HeadlessRunner.h"

#include "app/RunSession.h"
#include "app/ScriptPlayer.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/Log.h"

namespace app {

int RunHeadless(const RunOptions& options)
{
    if (!(options.frameTime > 0.0) || options.frameTime > 1.0) {
        engine::Debug::LogError("The frame time must be above 0 and at most 1 second");
        return 3;
    }
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& manual = *clock;
    return RunSession(options, std::move(clock), [&](engine::Runtime& runtime, long long& framesRun) {
        const auto* player = runtime.GetSystem<ScriptPlayer>();
        const long long frames = HeadlessFrameBudget(options, player ? player->LastActionTime() : 0.0);
        auto& render = runtime.GetOrAddSystem<engine::RenderSystem>();
        render.SetDrawOnDemand(true);
        if (!options.saveFrames.empty())
            render.SetFrameCaptures({options.saveFrames.begin(), options.saveFrames.end()}, options.saveFramesDir);
        for (; framesRun < frames && !runtime.QuitRequested(); ++framesRun) {
            manual.Advance(options.frameTime);
            runtime.Frame();
        }
        if (!options.screenshotPath.empty() && !engine::ScreenCapture::SaveScreenshot(options.screenshotPath))
            return 3;
        return 0;
    });
}

} // namespace app
