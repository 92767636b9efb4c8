/*
 * Simulates the consent flow as a small state machine driven by the configuration. An information
 * update settles whether a form is required; showing the form then either succeeds at once, fails,
 * or keeps the completion pending until Answer runs. The update has to finish before the form is
 * requested, because an unknown state is treated as needing no form.
 */
#include "platform/consent/SimulatedConsentService.h"

#include "platform/sim/SimScheduler.h"
#include "platform/sim/SimScript.h"

#include "engine/services/Trace.h"

namespace platform {

namespace {
// Seconds until an information update answers, and until a form failure is reported.
constexpr double UPDATE_LATENCY = 0.2;
}

std::optional<SimConsentConfig> SimConsentConfig::FromJson(const nlohmann::json& j, std::string& error)
{
    SimConsentConfig config;
    if (j.is_null())
        return config;
    auto readBool = [&](const char* member, bool& out) {
        // An absent member keeps its default; only a wrong type fails.
        if (!j.contains(member))
            return true;
        if (!j[member].is_boolean()) {
            error = std::string("\"") + member + "\" must be true or false";
            return false;
        }
        out = j[member].get<bool>();
        return true;
    };
    if (!j.is_object() || !readBool("required", config.required) || !readBool("updateError", config.updateError) ||
        !readBool("formError", config.formError) ||
        !ReadChoice(j, "answer", {"accept", "decline", "never", "player"}, config.answer, error) ||
        !ReadSeconds(j, "answerDelay", config.answerDelay, error)) {
        error = "consent: " + (error.empty() ? std::string("expected an object") : error);
        return std::nullopt;
    }
    return config;
}

SimulatedConsentService::SimulatedConsentService(SimConsentConfig config) : mConfig(std::move(config)) {}

void SimulatedConsentService::RequestConsentInfoUpdate(const ConsentRequest& request, Done done)
{
    const bool required = mConfig.required || request.debugGeographyEea;
    SimScheduler::After(UPDATE_LATENCY, [this, alive = std::weak_ptr<int>(mAlive), done = std::move(done), required] {
        if (!alive.lock())
            return;
        // A failed update leaves the state alone, so after a failed first update advertisements
        // stay disallowed.
        if (mConfig.updateError) {
            done("consent information update failed");
            return;
        }
        mState = required ? State::Required : State::NotRequired;
        done(std::nullopt);
    });
}

void SimulatedConsentService::LoadAndShowConsentFormIfRequired(Done done)
{
    // Schedules work that is skipped if the service has been destroyed by then, which makes
    // capturing this in the work possible.
    auto later = [this](double seconds, std::function<void()> work) {
        SimScheduler::After(seconds, [alive = std::weak_ptr<int>(mAlive), work = std::move(work)] {
            if (alive.lock())
                work();
        });
    };
    if (mState != State::Required) {
        later(0.0, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    if (mConfig.formError) {
        later(UPDATE_LATENCY, [done = std::move(done)] { done("consent form failed to load"); });
        return;
    }
    // The stored completion is what makes the sheet count as visible. For "never" and "player" no
    // timer follows, so it stays up until Answer is called.
    mPending = std::move(done);
    engine::Trace::Emit("consent_sheet", {{"shown", true}});
    if (mConfig.answer == "accept" || mConfig.answer == "decline")
        later(mConfig.answerDelay, [this, accept = mConfig.answer == "accept"] { Answer(accept); });
}

bool SimulatedConsentService::Answer(bool accept)
{
    // Also covers a timed answer that arrives after the player has already answered: it finds
    // nothing pending and changes nothing.
    if (!mPending)
        return false;
    mState = accept ? State::Accepted : State::Declined;
    engine::Trace::Emit("consent_sheet", {{"shown", false}, {"accepted", accept}});
    // Taken out and cleared before the call, so the sheet is already down when the completion
    // runs, and a form it opens is not wiped afterwards.
    Done done = std::move(mPending);
    mPending = nullptr;
    done(std::nullopt);
    return true;
}

} // namespace platform
