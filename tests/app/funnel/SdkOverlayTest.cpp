/*
 * Draws the SDK overlay with a software painter and reads single pixels back to see what the
 * player would see. The simulated services are shared between the test and the overlay: the test
 * loads and shows an ad through a service, lets the headless app run so that the simulation moves
 * on, then calls DrawOverlay itself. Clicks go in through the input system, and the outcome is
 * read from the service again.
 */
#include "app/SdkOverlay.h"

#include "platform/ads/SimulatedMediationService.h"
#include "platform/adsnetwork/SimulatedAdsNetworkService.h"
#include "platform/consent/SimulatedConsentService.h"
#include "platform/review/SimulatedReviewService.h"

#include "support/HeadlessApp.h"

#include "engine/input/InputSystem.h"
#include "engine/render/CpuPainter.h"
#include "engine/render/Painter.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

// The card and the consent sheet as the player sees them, and the player's clicks on them.
TEST(SdkOverlay, TheCardIsDrawnAndItsCloseButtonClosesItEarly)
{
    testing_support::HeadlessApp app;
    engine::Screen::SetResolution(720, 1280);
    platform::SimMediationConfig config;
    platform::SimMediationConfig::Show show;
    // The card waits for the player instead of closing by itself, so the clicks below decide when
    // it goes.
    show.close = "player";
    show.focus = "none";
    config.Of(platform::AdFormat::Rewarded).show.entries = {show};
    auto mediation = std::make_shared<platform::SimulatedMediationService>(config);
    auto consent = std::make_shared<platform::SimulatedConsentService>();
    auto review = std::make_shared<platform::SimulatedReviewService>();
    std::vector<std::string> events;
    // Set before Load, so that the "loaded" event is recorded too.
    mediation->SetListener([&](const platform::AdEvent& e) { events.push_back(platform::AdEventName(e.kind)); });
    auto network = std::make_shared<platform::SimulatedAdsNetworkService>();
    auto& overlay = app.runtime.AddSystem<app::SdkOverlay>(mediation, consent, review, network);

    mediation->Load(platform::AdFormat::Rewarded, "unit");
    app.RunSeconds(1);
    mediation->Show(platform::AdFormat::Rewarded, "unit", "test", 1);
    app.RunSeconds(1);
    // Without a card on screen, the pixels and clicks below would prove nothing.
    ASSERT_TRUE(mediation->CurrentCard());

    engine::CpuPainter painter(720, 1280);
    painter.Clear({0, 0, 0, 1});
    overlay.DrawOverlay(painter);
    const engine::Color cardBody = painter.ReadPixel(150, 400);
    EXPECT_GT(cardBody.r, 0.9f); // the card's light body over the darkened game
    EXPECT_LT(painter.ReadPixel(10, 10).r, 0.1f);

    // Press and release are pushed on separate frames, as a real click would arrive. This one
    // misses the button and must leave the card open.
    app.runtime.input().Push({engine::InputEvent::Kind::PointerDown, {100, 100}}); // beside the button
    app.RunFrames(1);
    app.runtime.input().Push({engine::InputEvent::Kind::PointerUp, {100, 100}});
    app.RunFrames(1);
    EXPECT_TRUE(mediation->CurrentCard());
    // On the 720 x 1280 screen this is (662.4 - 55, 1024 - 55) = (607.4, 969). The numbers have to
    // follow the overlay's own layout of the button.
    const engine::Vector2 close{720 * 0.92f - 55.0f, 1280 * 0.8f - 55.0f};
    app.runtime.input().Push({engine::InputEvent::Kind::PointerDown, close});
    app.RunFrames(1);
    app.runtime.input().Push({engine::InputEvent::Kind::PointerUp, close});
    app.RunSeconds(1);
    EXPECT_FALSE(mediation->CurrentCard());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "displayed", "revenue", "hidden"})); // early: no reward
}

TEST(SdkOverlay, TheAppOpenAdTakesTheWholeScreenUntilItCloses)
{
    testing_support::HeadlessApp app;
    engine::Screen::SetResolution(720, 1280);
    auto network = std::make_shared<platform::SimulatedAdsNetworkService>();
    auto& overlay = app.runtime.AddSystem<app::SdkOverlay>(
        std::make_shared<platform::SimulatedMediationService>(), std::make_shared<platform::SimulatedConsentService>(),
        std::make_shared<platform::SimulatedReviewService>(), network);
    std::shared_ptr<platform::AppOpenAd> ad;
    // The ad arrives through the callback while the app runs, so it is checked for null before
    // Show.
    network->LoadAppOpenAd("unit", [&](auto loaded, auto) { ad = std::move(loaded); });
    app.RunSeconds(1);
    ASSERT_TRUE(ad && ad->CanShowAd());
    ad->Show();
    app.RunFrames(2);
    engine::CpuPainter painter(720, 1280);
    painter.Clear({1, 1, 1, 1});
    overlay.DrawOverlay(painter);
    EXPECT_LT(painter.ReadPixel(10, 10).r, 0.2f); // the advertisement's dark screen over the game
    app.RunSeconds(3.5);
    // The painter keeps its pixels between draws. Without clearing to white again, the dark screen
    // from the first draw would still be there, and the check for a bright pixel would fail.
    painter.Clear({1, 1, 1, 1});
    overlay.DrawOverlay(painter);
    EXPECT_GT(painter.ReadPixel(10, 10).r, 0.9f);
    EXPECT_EQ(network->AppOpenScreen().shows, 1);
}
