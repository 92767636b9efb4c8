/*
 * Turns the screen's safe area from pixels into panel anchors. Awake finds the panel and applies
 * the area once; each Update then compares the current area with the last one and rewrites the
 * anchors only on a difference.
 */
#include "game/core/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/services/Log.h"

void SafeArea::Awake()
{
    Panel = GetComponent<engine::RectTransform>();
    if (!Panel) {
        engine::Debug::LogWarningf("SafeArea on '{}': no RectTransform; nothing to fit", gameObject().name);
        return;
    }
    ApplySafeArea(engine::Screen::safeArea());
}

void SafeArea::Update()
{
    Refresh();
}

void SafeArea::Refresh()
{
    const engine::Rect area = engine::Screen::safeArea();
    if (!(area == LastSafeArea))
        ApplySafeArea(area);
}

void SafeArea::ApplySafeArea(const engine::Rect& area)
{
    LastSafeArea = area;
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    // The divisions below need a positive screen size.
    if (!Panel || width <= 0.0f || height <= 0.0f)
        return;
    // On a 1000 by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives (0, 0.05) and (1,
    // 0.95).
    Panel->anchorMin = {area.x / width, area.y / height};
    Panel->anchorMax = {(area.x + area.width) / width, (area.y + area.height) / height};
}
