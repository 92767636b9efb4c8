/*
 * Plays scripted advertisements: it turns Load, Show and close calls into AdEvents delivered later
 * on the simulated clock. A format moves from Idle through Loading to Ready, and Show spends the
 * Ready state and passes a card to Open. Open takes the focus and schedules Displayed, and Finish,
 * reached from the timer or from CloseCard, sends the reward, Hidden and the focus return. One
 * card slot is shared by the formats, so a second full-screen advertisement is refused while one
 * is up. Delays go through Later, and events reach the listener through Emit.
 */
#include "platform/ads/SimulatedMediationService.h"

#include "platform/sim/SimScheduler.h"

#include "engine/core/Runtime.h"

namespace platform {

namespace {
constexpr double DISPLAY_LATENCY = 0.1; // between Show and "displayed"
constexpr double FOCUS_GAP = 0.05;      // between "hidden" and the focus return, in either order
// Both reward delays count from "hidden", not from the moment the card is closed.
constexpr double AFTER_HIDDEN_REWARD = 0.5;
constexpr double LATE_REWARD = 2.0;
} // namespace

SimulatedMediationService::SimulatedMediationService(SimMediationConfig config) : mConfig(std::move(config)) {}

void SimulatedMediationService::Later(double seconds, std::function<void()> work)
{
    // The queued work captures a raw `this`, so it holds a weak token owned by the service; once
    // the service is destroyed the token expires and the work is skipped instead of touching a
    // dead object.
    SimScheduler::After(seconds, [alive = std::weak_ptr<int>(mAlive), work = std::move(work)] {
        if (alive.lock())
            work();
    });
}

void SimulatedMediationService::Emit(AdFormat format, AdEventKind kind, int showId, const std::string& placement,
                                     double revenue, std::string error)
{
    // Without a listener the event is dropped, not kept for a later one.
    if (!mListener)
        return;
    AdEvent event;
    event.format = format;
    event.kind = kind;
    // The unit is the one given to the latest Load of this format; the unit passed to Show is not
    // used here.
    event.info.adUnitId = mFormats[static_cast<size_t>(format)].adUnitId;
    event.info.adFormat = AdFormatName(format);
    event.info.networkName = "SimNetwork";
    event.info.placement = placement;
    event.info.revenue = revenue;
    event.info.showId = showId;
    event.error = std::move(error);
    mListener(event);
}

void SimulatedMediationService::Focus(bool hasFocus)
{
    if (engine::Runtime::HasCurrent())
        engine::Runtime::Current().SendApplicationFocus(hasFocus);
}

void SimulatedMediationService::Initialize(std::string_view, std::string_view, std::function<void()> onInitialized)
{
    // The callback is discarded, so a caller that waits for it waits forever.
    if (mConfig.init == "never")
        return;
    Later(mConfig.init == "late" ? mConfig.lateInitDelay : mConfig.initDelay,
          [this, onInitialized = std::move(onInitialized)] {
              mInitialized = true;
              if (onInitialized)
                  onInitialized();
          });
}

void SimulatedMediationService::Load(AdFormat format, std::string_view adUnitId)
{
    FormatState& state = mFormats[static_cast<size_t>(format)];
    state.adUnitId = std::string(adUnitId);
    if (state.load != LoadState::Idle)
        return; // a load in flight or an advertisement waiting: the SDK ignores a second load
    // The script entry is taken at the call, not at the answer. With "never" the state stays
    // Loading, so later loads of this format return above and use up no more entries.
    state.load = LoadState::Loading;
    const SimMediationConfig::Load script = mConfig.Of(format).load.Next();
    if (script.result == "never")
        return;
    Later(script.latency, [this, format, script] {
        FormatState& s = mFormats[static_cast<size_t>(format)];
        if (script.result == "fill") {
            s.load = LoadState::Ready;
            Emit(format, AdEventKind::Loaded, 0, {});
            // A banner or MREC has no Show step, so it pays when it fills while visible, with show
            // id 0. The next revenue entry is used up only in that case.
            if ((format == AdFormat::Banner || format == AdFormat::Mrec) && s.viewVisible)
                Emit(format, AdEventKind::RevenuePaid, 0, {}, mConfig.Of(format).revenue.Next());
        } else {
            // Back to Idle, so that the caller can load again; staying in Loading would block
            // every retry.
            s.load = LoadState::Idle;
            Emit(format, AdEventKind::LoadFailed, 0, {}, 0.0, script.result == "no_fill" ? "no fill" : "network error");
        }
    });
}

bool SimulatedMediationService::IsReady(AdFormat format, std::string_view) const
{
    return mFormats[static_cast<size_t>(format)].load == LoadState::Ready;
}

void SimulatedMediationService::Show(AdFormat format, std::string_view adUnitId, std::string_view placement, int showId)
{
    FormatState& state = mFormats[static_cast<size_t>(format)];
    const std::string where(placement);
    // A refused Show leaves the load state and the show script untouched, so an advertisement that
    // was Ready behind another card can still be shown afterwards. The failure arrives 0.1 s
    // later, never inside this call.
    if (state.load != LoadState::Ready || mCard) {
        Later(DISPLAY_LATENCY, [this, format, showId, where] {
            Emit(format, AdEventKind::DisplayFailed, showId, where, 0.0, "not ready");
        });
        return;
    }
    // Spent before the outcome is known: "never" and "display_fail" also need a new Load before
    // the next Show.
    state.load = LoadState::Idle;
    const SimMediationConfig::Show script = mConfig.Of(format).show.Next();
    if (script.result == "never")
        return;
    if (script.result == "display_fail") {
        Later(DISPLAY_LATENCY, [this, format, showId, where] {
            Emit(format, AdEventKind::DisplayFailed, showId, where, 0.0, "display failed");
        });
        return;
    }
    // The countdown starts here, 0.1 s before Displayed is sent.
    Open({format, showId, std::string(adUnitId), where, script, SimScheduler::Now()});
}

void SimulatedMediationService::Open(Card card)
{
    // Copied out first because the card is moved into mCard below, and the delayed work must not
    // depend on that card still being there.
    const SimMediationConfig::Show script = card.script;
    const AdFormat format = card.format;
    const int showId = card.showId;
    const std::string where = card.placement;
    mCard = std::move(card);
    if (script.focus != "none")
        Focus(false);
    Later(DISPLAY_LATENCY, [this, format, showId, where, script] {
        Emit(format, AdEventKind::Displayed, showId, where);
        Emit(format, AdEventKind::RevenuePaid, showId, where, mConfig.Of(format).revenue.Next());
        if (script.result == "duplicate_displayed")
            Emit(format, AdEventKind::Displayed, showId, where);
    });
    if (script.close == "auto") {
        // A rewarded card scripted "closed_early" closes at half its countdown: with a duration of
        // 5.0 it finishes at 2.5 s and pays no reward.
        const bool early = format == AdFormat::Rewarded && script.reward == "closed_early";
        Later(early ? script.duration / 2.0 : script.duration, [this, showId, early] {
            // The player may have closed this card already and another may be up; the show id and
            // the closing mark keep this timer from finishing the wrong card or the same one
            // twice.
            if (mCard && mCard->showId == showId && !mCard->closing)
                Finish(early);
        });
    }
}

std::optional<SimulatedMediationService::CardView> SimulatedMediationService::CurrentCard() const
{
    // A closing card stays in mCard until "hidden" is sent, but it is no longer drawn or closable.
    if (!mCard || mCard->closing)
        return std::nullopt;
    // A 5 s card opened at 10 has 3 s left at 12; from 15 on it has 0 and can be closed.
    const double left = std::max(0.0, mCard->script.duration - (SimScheduler::Now() - mCard->openedAt));
    return CardView{mCard->format, left, left <= 0.0};
}

bool SimulatedMediationService::CloseCard()
{
    if (!mCard || mCard->closing)
        return false;
    // The small tolerance keeps a close right at the end of the countdown from counting as early
    // through floating-point rounding.
    Finish(SimScheduler::Now() - mCard->openedAt < mCard->script.duration - 1e-9);
    return true;
}

void SimulatedMediationService::Finish(bool early)
{
    // Needs a card in mCard. The mark goes first, so that CloseCard or the timer cannot start a
    // second Finish before the card is reset.
    mCard->closing = true;
    const Card card = *mCard;
    const SimMediationConfig::Show& s = card.script;
    const bool rewarded = card.format == AdFormat::Rewarded && !early;
    const AdFormat f = card.format;
    const int id = card.showId;
    const std::string where = card.placement;
    auto reward = [this, f, id, where] { Emit(f, AdEventKind::RewardReceived, id, where); };
    if (rewarded && (s.reward == "granted" || s.reward == "duplicate"))
        reward();
    if (rewarded && s.reward == "duplicate")
        reward();
    // With "focus_first" the focus returns now and Hidden follows 0.05 s later; with
    // "closed_first" Hidden goes out with no delay and the focus follows 0.05 s after it; with
    // "none" no focus change is sent.
    const double hiddenAt = s.focus == "focus_first" ? FOCUS_GAP : 0.0;
    if (s.focus == "focus_first")
        Focus(true);
    // Capturing `s` by value copies the script, although `s` is a reference into the local card.
    Later(hiddenAt, [this, f, id, where, s] {
        // The slot is freed before Hidden is sent, so a listener can show the next loaded
        // advertisement from its handler.
        mCard.reset();
        Emit(f, AdEventKind::Hidden, id, where);
        if (s.result == "duplicate_hidden")
            Later(0.1, [this, f, id, where] { Emit(f, AdEventKind::Hidden, id, where); });
        if (s.focus == "closed_first")
            Later(FOCUS_GAP, [] { Focus(true); });
    });
    // Adding hiddenAt measures the delay from Hidden: with "focus_first", "after_hidden" pays 0.55
    // s from now and "late" 2.05 s.
    if (rewarded && (s.reward == "after_hidden" || s.reward == "late"))
        Later(hiddenAt + (s.reward == "late" ? LATE_REWARD : AFTER_HIDDEN_REWARD), reward);
}

void SimulatedMediationService::CreateView(AdFormat format, std::string_view adUnitId, AdViewPosition)
{
    // A view's first load follows the same script and states as a full-screen one; the position is
    // ignored.
    Load(format, adUnitId);
}

void SimulatedMediationService::SetViewVisible(AdFormat format, bool visible)
{
    mFormats[static_cast<size_t>(format)].viewVisible = visible;
}

} // namespace platform
