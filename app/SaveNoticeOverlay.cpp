/*
 * Shows a text line for four seconds whenever the preference store hands over a notice. OnUpdate
 * takes the notice, traces it and restarts the countdown; DrawOverlay paints whatever text is
 * still held and does nothing once it is cleared.
 */
#include "app/SaveNoticeOverlay.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Trace.h"
#include "engine/ui/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr float SHOWN_SECONDS = 4.0f;
constexpr int TEXT_PIXELS = 24;
constexpr float MARGIN = 16.0f;

} // namespace

void SaveNoticeOverlay::OnUpdate()
{
    // Clamped at zero, so the exact comparison below holds from the frame the time runs out.
    mSecondsLeft = std::max(0.0f, mSecondsLeft - engine::Time::unscaledDeltaTime);
    if (mSecondsLeft == 0.0f)
        mText.clear();
    std::string notice = engine::PlayerPrefs::TakeNotice();
    if (notice.empty())
        return;
    engine::Trace::Emit("prefs_notice", {{"text", notice}});
    mText = std::move(notice);
    // A newer notice replaces the text on screen and gets the full four seconds again.
    mSecondsLeft = SHOWN_SECONDS;
    // Joins the picture only once there is something to say, so a healthy run draws as before.
    if (!mAttached)
        if (auto* render = mRuntime.GetSystem<engine::RenderSystem>()) {
            render->AddOverlay(*this);
            mAttached = true;
        }
}

void SaveNoticeOverlay::DrawOverlay(engine::Painter& painter)
{
    if (mText.empty())
        return;
    // A painter 720 wide wraps at 688; one narrower than both margins gives 0, not a negative
    // width.
    const int wrap = std::max(0, painter.width() - static_cast<int>(2 * MARGIN));
    auto texture =
        engine::TextRasterizer::Get({mText, engine::TextRasterizer::DEFAULT_FONT, TEXT_PIXELS, wrap, 1, 0xffffff});
    if (!texture)
        return;
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    const float x = std::round((static_cast<float>(painter.width()) - w) * 0.5f);
    // Text 30 high fills 16 to 46 and the band 8 to 54, leaving 8 on either side.
    const engine::Rect band{0.0f, MARGIN * 0.5f, static_cast<float>(painter.width()), h + MARGIN};
    const engine::Vector2 corners[] = {
        {band.x, band.y}, {band.xMax(), band.y}, {band.xMax(), band.yMax()}, {band.x, band.yMax()}};
    painter.FillConvex(corners, {0.0f, 0.0f, 0.0f, 0.6f});
    painter.DrawImage(*texture, {x, MARGIN, w, h}, {0.0f, 0.0f, 1.0f, 1.0f}, engine::Color::white());
}

} // namespace app
