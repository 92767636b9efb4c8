#include "app/WindowRunner.h"

#include "app/RunSession.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/window/Window.h"

namespace app {

int RunWindowed(const RunOptions& options)
{
    return RunSession(options, std::make_unique<engine::RealClock>(),
                      [&](engine::Runtime& runtime, long long& framesRun) {
                          // Falls back to silence, with a log line, when there is no sound device.
                          engine::AudioSystem::Current().OpenOutput();
                          engine::WindowOptions window;
                          window.maxFrames = options.frames;
                          window.captureFrames = {options.saveFrames.begin(), options.saveFrames.end()};
                          window.captureFolder = options.saveFramesDir;
                          const int code = engine::RunWindow(window, runtime, [&] { ++framesRun; });
                          return code == 0 ? 0 : 4;
                      });
}

} // namespace app
