#pragma once

#include "platform/ads/MediationService.h"
#include "platform/ads/SimMediationConfig.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The desktop's mediation: it fills, fails, stalls and repeats itself as its configuration says,
// on the run's clock (SimScheduler), so a headless run repeats exactly. A full-screen
// advertisement is a card with a countdown: the app draws it (CurrentCard) and the player or a
// script closes it (CloseCard); by default it closes itself when the countdown ends. Showing one
// takes the application's focus away and gives it back around "hidden", in the configured order,
// as a real advertisement activity does.
class SimulatedMediationService final : public MediationService
{
public:
    explicit SimulatedMediationService(SimMediationConfig config = {});

    void SetListener(Listener listener) override { mListener = std::move(listener); }
    void SetHasUserConsent(bool consent) override { mHasUserConsent = consent; }
    void SetDoNotSell(bool doNotSell) override { mDoNotSell = doNotSell; }
    void Initialize(std::string_view sdkKey, std::string_view userId, std::function<void()> onInitialized) override;
    void Load(AdFormat format, std::string_view adUnitId) override;
    bool IsReady(AdFormat format, std::string_view adUnitId) const override;
    void Show(AdFormat format, std::string_view adUnitId, std::string_view placement, int showId) override;
    void CreateView(AdFormat format, std::string_view adUnitId, AdViewPosition position) override;
    void SetViewVisible(AdFormat format, bool visible) override;
    void ShowDebugger() override {}
    std::string_view PlatformName() const override { return "SimMediation"; }

    // What the window draws while a full-screen advertisement is up.
    struct CardView
    {
        AdFormat format;
        double secondsLeft; // of the countdown
        bool canClose;      // the countdown is over (a rewarded card may be closed early all the same)
    };
    std::optional<CardView> CurrentCard() const;
    // The player closes the card; false when none is up. Before the countdown ends that is
    // closing early: no reward.
    bool CloseCard();

    bool HasUserConsent() const { return mHasUserConsent; }
    bool ViewVisible(AdFormat format) const { return mFormats[static_cast<size_t>(format)].viewVisible; }

private:
    enum class LoadState { Idle, Loading, Ready };
    struct FormatState
    {
        LoadState load = LoadState::Idle;
        std::string adUnitId;
        bool viewVisible = false;
    };
    struct Card
    {
        AdFormat format;
        int showId;
        std::string adUnitId;
        std::string placement;
        SimMediationConfig::Show script;
        double openedAt;
        bool closing = false;
    };

    void Later(double seconds, std::function<void()> work);
    void Emit(AdFormat format, AdEventKind kind, int showId, const std::string& placement, double revenue = 0.0,
              std::string error = {});
    void Open(Card card);
    void Finish(bool early);
    static void Focus(bool hasFocus);

    SimMediationConfig mConfig;
    Listener mListener;
    std::array<FormatState, 4> mFormats;
    std::optional<Card> mCard;
    bool mInitialized = false;
    bool mHasUserConsent = false;
    bool mDoNotSell = false;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

} // namespace platform
