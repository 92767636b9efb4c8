/*
 * Forwards screenshot requests to the current runtime's render system, adding that system if
 * absent; a current runtime is therefore required.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ScreenCapture::CaptureScreenshot(const std::string& path)
{
    Runtime::Current().GetOrAddSystem<RenderSystem>().CaptureAtEndOfFrame(path);
}

bool ScreenCapture::SaveScreenshot(const std::string& path)
{
    return Runtime::Current().GetOrAddSystem<RenderSystem>().SaveScreenshot(path);
}

} // namespace engine
