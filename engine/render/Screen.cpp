/*
 * Holds the logical screen size and optional safe area as process-wide values, refusing sizes that
 * are not positive.
 */
#include "engine/render/Screen.h"

#include "engine/services/Log.h"

#include <optional>

namespace engine {

namespace {
int gWidth = Screen::DEFAULT_WIDTH;
int gHeight = Screen::DEFAULT_HEIGHT;
std::optional<Rect> gSafeArea;
} // namespace

int Screen::width()
{
    return gWidth;
}
int Screen::height()
{
    return gHeight;
}

Rect Screen::safeArea()
{
    // Built on each call, so without a stored area the result follows later resolution changes.
    return gSafeArea.value_or(Rect{0.0f, 0.0f, static_cast<float>(gWidth), static_cast<float>(gHeight)});
}

void Screen::SetResolution(int width, int height)
{
    if (width <= 0 || height <= 0) {
        Debug::LogErrorf("Screen: ignoring resolution {}x{}", width, height);
        return;
    }
    gWidth = width;
    gHeight = height;
}

void Screen::SetSafeArea(const Rect& area)
{
    // On a 720 × 1280 screen, x 10 with width 720 ends at 730 and resets the area.
    const bool inside = area.width > 0.0f && area.height > 0.0f && area.x >= 0.0f && area.y >= 0.0f &&
                        area.xMax() <= static_cast<float>(gWidth) && area.yMax() <= static_cast<float>(gHeight);
    if (!inside)
        gSafeArea.reset();
    else
        gSafeArea = area;
}

} // namespace engine
