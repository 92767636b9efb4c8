/*
 * Draws the screens of the simulated advertising, consent and review services and passes taps back
 * to them. The services hold the state: DrawOverlay asks each one every time what is showing, and
 * OnUpdate turns a press into CloseCard or Answer. Both take their rectangles from LayoutFor,
 * which keeps the drawn buttons and the areas that react to a tap in step. Later blocks in
 * DrawOverlay paint over earlier ones.
 */
#include "app/SdkOverlay.h"

#include "platform/ads/SimulatedMediationService.h"
#include "platform/adsnetwork/SimulatedAdsNetworkService.h"
#include "platform/consent/SimulatedConsentService.h"
#include "platform/review/SimulatedReviewService.h"
#include "platform/sim/SimScheduler.h"

#include "engine/input/Input.h"
#include "engine/render/Painter.h"
#include "engine/render/Screen.h"
#include "engine/ui/TextRasterizer.h"

#include <fmt/format.h>

#include <cmath>

namespace app {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

// The corners go round the rectangle in order, as the outline of a convex shape must.
void FillRect(engine::Painter& painter, const Rect& r, const Color& color)
{
    const Vector2 corners[] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    painter.FillConvex(corners, color);
}

// `text` centred on (x, y).
void Label(engine::Painter& painter, const std::string& text, float x, float y, int size, uint32_t rgb)
{
    auto texture = engine::TextRasterizer::Get({text, engine::TextRasterizer::DEFAULT_FONT, size, 0, 1, rgb});
    if (!texture)
        return;
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    painter.DrawImage(*texture, {std::round(x - w * 0.5f), std::round(y - h * 0.5f), w, h}, {0, 0, 1, 1}, {1, 1, 1, 1});
}

// Only paints; the tap is recognised separately, in OnUpdate, from the same rectangle.
void Button(engine::Painter& painter, const Rect& r, const std::string& text, const Color& color)
{
    FillRect(painter, r, color);
    Label(painter, text, r.x + r.width * 0.5f, r.y + r.height * 0.5f, 30, 0xffffff);
}

const char* FormatTitle(platform::AdFormat format)
{
    return format == platform::AdFormat::Rewarded ? "Rewarded advertisement" : "Advertisement";
}

} // namespace

// The overlay holds weak references, so it does not keep a service alive. Each use locks the
// pointer first, and a service that is gone simply shows nothing.
SdkOverlay::SdkOverlay(std::weak_ptr<platform::SimulatedMediationService> mediation,
                       std::weak_ptr<platform::SimulatedConsentService> consent,
                       std::weak_ptr<platform::SimulatedReviewService> review,
                       std::weak_ptr<platform::SimulatedAdsNetworkService> adsNetwork)
    : mMediation(std::move(mediation)), mConsent(std::move(consent)), mReview(std::move(review)),
      mAdsNetwork(std::move(adsNetwork))
{}

// y grows upwards here: the sheet sits at 0 and the card's title strip hangs from yMax. For 1000
// by 2000 the card spans 80 to 920 across and 400 to 1600 up, and the close box starts at (830,
// 1510). Sizes such as 90 and 70 are fixed pixels and do not scale with the screen.
SdkOverlay::Layout SdkOverlay::LayoutFor(float w, float h)
{
    Layout l;
    l.card = {w * 0.08f, h * 0.2f, w * 0.84f, h * 0.6f};
    l.close = {l.card.xMax() - 90.0f, l.card.yMax() - 90.0f, 70.0f, 70.0f};
    l.sheet = {0.0f, 0.0f, w, h * 0.36f};
    l.accept = {w * 0.08f, h * 0.05f, w * 0.38f, 90.0f};
    l.decline = {w * 0.54f, h * 0.05f, w * 0.38f, 90.0f};
    return l;
}

void SdkOverlay::DrawOverlay(engine::Painter& painter)
{
    const float w = static_cast<float>(painter.width());
    const float h = static_cast<float>(painter.height());
    const Layout l = LayoutFor(w, h);
    const auto mediation = mMediation.lock();
    if (auto card = mediation ? mediation->CurrentCard() : std::nullopt) {
        FillRect(painter, {0, 0, w, h}, {0.05f, 0.05f, 0.08f, 0.88f});
        FillRect(painter, l.card, {0.96f, 0.94f, 0.9f, 1.0f});
        FillRect(painter, {l.card.x, l.card.yMax() - 120.0f, l.card.width, 120.0f}, {0.95f, 0.62f, 0.2f, 1.0f});
        Label(painter, FormatTitle(card->format), w * 0.5f, l.card.yMax() - 60.0f, 34, 0xffffff);
        Label(painter, "Your game continues after this message", w * 0.5f, l.card.y + l.card.height * 0.62f, 26,
              0x333333);
        // Rounded up, so 2.3 seconds left reads as 3 and the count does not show 0 while time
        // remains.
        const int secondsLeft = static_cast<int>(std::ceil(card->secondsLeft));
        painter.FillCircle({w * 0.5f, l.card.y + l.card.height * 0.36f}, 90.0f, {0.2f, 0.45f, 0.9f, 1.0f});
        Label(painter, card->canClose ? "0" : fmt::format("{}", secondsLeft), w * 0.5f,
              l.card.y + l.card.height * 0.36f, 72, 0xffffff);
        Label(painter, card->canClose ? "You may close the advertisement" : "seconds left", w * 0.5f,
              l.card.y + l.card.height * 0.12f, 26, 0x555555);
        // The circle is drawn inside the 70-pixel close box and stays grey until the card may be
        // closed. OnUpdate tests the whole box, so its corners react too.
        painter.FillCircle({l.close.x + l.close.width * 0.5f, l.close.y + l.close.height * 0.5f}, 32.0f,
                           card->canClose ? Color{0.15f, 0.15f, 0.15f, 1.0f} : Color{0.6f, 0.6f, 0.6f, 1.0f});
        Label(painter, "X", l.close.x + l.close.width * 0.5f, l.close.y + l.close.height * 0.5f, 34, 0xffffff);
    }
    // The app-open advertisement takes the whole screen and closes by itself.
    if (const auto network = mAdsNetwork.lock(); network && network->AppOpenScreen().open) {
        const auto& screen = network->AppOpenScreen();
        FillRect(painter, {0, 0, w, h}, {0.12f, 0.16f, 0.28f, 1.0f});
        Label(painter, "App open advertisement", w * 0.5f, h * 0.62f, 40, 0xffffff);
        // A negative closesAt means the screen has no closing time. Otherwise the wait is measured
        // on the simulation's scheduler and rounded up, as on the card.
        Label(painter,
              screen.closesAt < 0.0
                  ? std::string("It does not close")
                  : fmt::format("Back to the game in {} s",
                                static_cast<int>(std::ceil(screen.closesAt - platform::SimScheduler::Now()))),
              w * 0.5f, h * 0.45f, 28, 0xdddddd);
    }
    const auto consent = mConsent.lock();
    if (consent && consent->SheetVisible()) {
        // Dims everything painted so far, including an open advertisement, before the sheet goes
        // on top.
        FillRect(painter, {0, 0, w, h}, {0.0f, 0.0f, 0.0f, 0.5f});
        FillRect(painter, l.sheet, {1.0f, 1.0f, 1.0f, 1.0f});
        Label(painter, "We value your privacy", w * 0.5f, l.sheet.yMax() - 70.0f, 36, 0x222222);
        Label(painter, "May our partners use your data to show you personalised ads?", w * 0.5f,
              l.sheet.yMax() - 150.0f, 24, 0x444444);
        Button(painter, l.accept, "Accept", {0.2f, 0.55f, 0.3f, 1.0f});
        Button(painter, l.decline, "Decline", {0.55f, 0.55f, 0.58f, 1.0f});
    }
    const auto review = mReview.lock();
    // Uses the same sheet rectangle as consent but without dimming the rest, and covers the
    // consent sheet if both are visible.
    if (review && review->SheetVisible()) {
        FillRect(painter, l.sheet, {1.0f, 1.0f, 1.0f, 1.0f});
        Label(painter, "Enjoying Tumbla?", w * 0.5f, l.sheet.yMax() - 70.0f, 36, 0x222222);
        // Centres fall at 0.26, 0.38, 0.50, 0.62 and 0.74 of the width, so the row is symmetrical
        // about the middle.
        for (int i = 0; i < 5; ++i)
            painter.FillCircle({w * (0.26f + 0.12f * static_cast<float>(i)), l.sheet.y + l.sheet.height * 0.4f}, 30.0f,
                               {1.0f, 0.75f, 0.1f, 1.0f});
    }
}

void SdkOverlay::OnUpdate()
{
    // Acts on the press itself, so holding the button down does not answer twice.
    if (!engine::Input::GetMouseButtonDown(0))
        return;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    const Vector2 at{pointer.x, pointer.y};
    // Laid out from Screen, whereas drawing uses the painter's size; the two must agree for taps
    // to land on what is shown.
    const Layout l =
        LayoutFor(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    // A tap on the close box ends here, so it cannot also answer a consent sheet. A tap elsewhere
    // goes on to the consent check even while a card is open.
    if (auto mediation = mMediation.lock(); mediation && mediation->CurrentCard() && l.close.Contains(at)) {
        mediation->CloseCard();
        return;
    }
    if (auto consent = mConsent.lock(); consent && consent->SheetVisible()) {
        // The buttons cannot overlap: accept ends at 0.46 of the width and decline starts at 0.54.
        // A tap outside both leaves the sheet waiting for an answer.
        if (l.accept.Contains(at))
            consent->Answer(true);
        else if (l.decline.Contains(at))
            consent->Answer(false);
    }
}

} // namespace app
