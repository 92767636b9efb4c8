/*
 * Plays a scripted ad network on the simulated clock, handing out app-open advertisements and
 * banner views that send their events to their own listeners. Each load takes the next script
 * entry and answers after its latency. App-open advertisements report to one Screen shared with
 * the service, while banner views read the service's configuration by reference and therefore
 * check that the service still exists. Delayed work runs through Later, which skips it when the
 * owner's token has gone.
 */
#include "platform/adsnetwork/SimulatedAdsNetworkService.h"

#include "platform/sim/SimScheduler.h"

#include "engine/core/Runtime.h"

namespace platform {

namespace {

// Runs `work` later on the simulated clock unless `alive` has gone.
void Later(const std::shared_ptr<int>& alive, double seconds, std::function<void()> work)
{
    SimScheduler::After(seconds, [alive = std::weak_ptr<int>(alive), work = std::move(work)] {
        if (alive.lock())
            work();
    });
}

void Focus(bool hasFocus)
{
    if (engine::Runtime::HasCurrent())
        engine::Runtime::Current().SendApplicationFocus(hasFocus);
}

// For a unit "u1" the response id is "sim-response-u1"; when `present` is false the caller gets
// null, as from a network that sent nothing.
std::optional<AdsNetworkResponseInfo> Response(bool present, const std::string& unit)
{
    if (!present)
        return std::nullopt;
    return AdsNetworkResponseInfo{"sim-response-" + unit, "sim-source-1", "SimNetwork"};
}

// What both simulated formats share: the listener, the response information and the destroy mark.
template <typename Format> class SimFormat : public Format
{
public:
    // Only sets the mark; work already queued stays queued and must look at the mark itself if it
    // cares.
    void Destroy() override { mDestroyed = true; }
    std::optional<AdsNetworkResponseInfo> GetResponseInfo() const override { return mInfo; }
    void SetListener(AdsNetworkListener listener) override { mListener = std::move(listener); }

protected:
    void Send(const AdsNetworkEvent& event)
    {
        if (mListener)
            mListener(event);
    }

    std::optional<AdsNetworkResponseInfo> mInfo;
    AdsNetworkListener mListener;
    bool mDestroyed = false;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

class SimAppOpenAd final : public SimFormat<AppOpenAd>, public std::enable_shared_from_this<SimAppOpenAd>
{
public:
    SimAppOpenAd(SimAdsNetworkConfig::Show show, std::optional<AdsNetworkResponseInfo> info, long long micros,
                 std::string currency, std::shared_ptr<SimulatedAdsNetworkService::Screen> screen)
        : mShow(std::move(show)), mMicros(micros), mCurrency(std::move(currency)), mScreen(std::move(screen))
    {
        this->mInfo = std::move(info);
    }

    // An advertisement can be shown once. With "cannot_show" this is false from the start, and
    // Show then returns without any event.
    bool CanShowAd() const override { return !mUsed && !mDestroyed && mShow.result != "cannot_show"; }
    void Show() override
    {
        if (!CanShowAd())
            return;
        // Set before the outcome is known, so an advertisement that fails to open is used up as
        // well.
        mUsed = true;
        ++mScreen->shows;
        // The queued work holds the advertisement strongly, so it lives until its events are sent
        // even if the caller lets go of it. This needs the object to be owned by a shared_ptr, as
        // LoadAppOpenAd makes it.
        auto self = shared_from_this();
        if (mShow.result == "fail_open") {
            // Zero delay still goes through the scheduler, so the caller hears of the failure from
            // there and not from inside Show.
            Later(mAlive, 0.0, [self] {
                self->Send(AdsNetworkEvent(AdsNetworkEventKind::FailedToOpen, "Simulated: failed to open"));
            });
            return;
        }
        Later(mAlive, 0.0, [self] {
            // The screen and the focus change before Opened is sent, so a listener already sees
            // the advertisement as up. Opened at 10 with a duration of 3, closesAt is 13; with
            // "no_close" it is -1.
            self->mScreen->open = true;
            self->mScreen->closesAt =
                self->mShow.result == "no_close" ? -1.0 : SimScheduler::Now() + self->mShow.duration;
            Focus(false);
            self->Send(AdsNetworkEvent(AdsNetworkEventKind::Opened));
            self->Send(AdsNetworkEvent(AdsNetworkEventKind::Impression));
            self->Send(AdsNetworkEvent::Paid(self->mMicros, self->mCurrency));
        });
        // No closing work is queued: the screen stays open, Closed is never sent and the focus is
        // not given back.
        if (mShow.result == "no_close")
            return;
        Later(mAlive, mShow.duration, [self] {
            // Cleared before Closed, so a listener that reads the screen finds it closed. The
            // focus returns last, after the second Closed of "double_close".
            self->mScreen->open = false;
            self->Send(AdsNetworkEvent(AdsNetworkEventKind::Closed));
            if (self->mShow.result == "double_close")
                self->Send(AdsNetworkEvent(AdsNetworkEventKind::Closed));
            Focus(true);
        });
    }

private:
    SimAdsNetworkConfig::Show mShow;
    long long mMicros;
    std::string mCurrency;
    // Shared ownership lets an advertisement that outlives the service still update the screen.
    std::shared_ptr<SimulatedAdsNetworkService::Screen> mScreen;
    bool mUsed = false;
};

class SimBannerView final : public SimFormat<BannerView>, public std::enable_shared_from_this<SimBannerView>
{
public:
    SimBannerView(SimAdsNetworkConfig& config, std::string unit, std::shared_ptr<int> serviceAlive)
        : mConfig(config), mUnit(std::move(unit)), mServiceAlive(std::move(serviceAlive))
    {}

    void LoadAd(const std::map<std::string, std::string>&) override
    {
        // mConfig refers to a member of the service, so it must not be read once the service's
        // token has expired.
        if (mDestroyed || !mServiceAlive.lock())
            return;
        // The script belongs to the service, so its banner views draw from one sequence of
        // entries.
        const SimAdsNetworkConfig::Load load = mConfig.bannerLoad.Next();
        if (load.result == "never")
            return;
        auto self = shared_from_this();
        const bool fill = load.result == "fill";
        // Copied now because the service, and mConfig with it, may be gone when the answer comes.
        const long long micros = mConfig.valueMicros;
        const std::string currency = mConfig.currency;
        mInfo = Response(mConfig.responseInfo, mUnit);
        Later(mAlive, load.latency, [self, fill, micros, currency] {
            // A view destroyed while its request was in flight sends nothing, neither success nor
            // failure.
            if (self->mDestroyed)
                return;
            if (!fill) {
                self->Send(AdsNetworkEvent(AdsNetworkEventKind::LoadFailed, "Simulated: no fill"));
                return;
            }
            self->Send(AdsNetworkEvent(AdsNetworkEventKind::Loaded));
            self->Send(AdsNetworkEvent(AdsNetworkEventKind::Impression));
            self->Send(AdsNetworkEvent::Paid(micros, currency));
        });
    }

private:
    SimAdsNetworkConfig& mConfig;
    std::string mUnit;
    // Held weakly: a strong reference would keep the token alive after the service and defeat the
    // check in LoadAd.
    std::weak_ptr<int> mServiceAlive;
};

} // namespace

SimulatedAdsNetworkService::SimulatedAdsNetworkService(SimAdsNetworkConfig config) : mConfig(std::move(config)) {}

void SimulatedAdsNetworkService::Initialize(std::function<void()> onInitialized)
{
    // Without a callback there is nothing to report, so nothing is scheduled.
    if (mConfig.init == "never" || !onInitialized)
        return;
    Later(mAlive, mConfig.initDelay, std::move(onInitialized));
}

void SimulatedAdsNetworkService::LoadAppOpenAd(std::string_view adUnitId, Loaded done)
{
    // Counts and takes a load entry for each call, including those that will never be answered.
    ++mAppOpenLoads;
    const SimAdsNetworkConfig::Load load = mConfig.appOpenLoad.Next();
    if (load.result == "never" || !done)
        return;
    std::shared_ptr<AppOpenAd> ad;
    // Only a fill takes a show entry: after an "error" load, the next filled one gets the entry
    // this one left.
    if (load.result == "fill")
        ad = std::make_shared<SimAppOpenAd>(mConfig.appOpenShow.Next(),
                                            Response(mConfig.responseInfo, std::string(adUnitId)), mConfig.valueMicros,
                                            mConfig.currency, mScreen);
    // The completion gets either an advertisement or an error, never both. If the service is
    // destroyed before the latency has passed, it is not called.
    Later(mAlive, load.latency, [ad, done = std::move(done)] {
        if (ad)
            done(ad, std::nullopt);
        else
            done(nullptr, std::string("Simulated: no fill"));
    });
}

std::shared_ptr<BannerView> SimulatedAdsNetworkService::CreateBannerView(std::string_view adUnitId)
{
    return std::make_shared<SimBannerView>(mConfig, std::string(adUnitId), mAlive);
}

} // namespace platform
