#include "app/WindowRunner.h"

#include "app/ProductNames.h"
#include "app/RunSession.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/window/Window.h"

namespace app {

int RunWindowed(const RunOptions& options)
{
    return RunSession(
        options, std::make_unique<engine::RealClock>(), [&](engine::Runtime& runtime, long long& framesRun) {
            engine::WindowOptions window;
            window.title = WINDOW_TITLE;
            // Falls back to silence, with a log line, when there is no sound device. The labels'
            // font is read here too, before the first frame rather than in the first that shows text.
            window.onOpen = [] {
                engine::AudioSystem::Current().OpenOutput();
                engine::TextRasterizer::OpenAhead();
            };
            window.maxFrames = options.frames.value_or(0);
            window.captureFrames = {options.saveFrames.begin(), options.saveFrames.end()};
            window.captureFolder = options.saveFramesDir;
            window.renderer = options.renderer == "cpu"   ? engine::WindowRenderer::Cpu
                              : options.renderer == "sdl" ? engine::WindowRenderer::Sdl
                                                          : engine::WindowRenderer::Auto;
            const int code = engine::RunWindow(window, runtime, [&] { ++framesRun; });
            if (code != 0)
                return 4;
            if (!options.screenshotPath.empty() && !engine::ScreenCapture::SaveScreenshot(options.screenshotPath))
                return 3;
            return 0;
        });
}

} // namespace app
