/*
 * Plays the two review stages with timers on the run's clock, answering with the codes set in
 * SimReviewConfig. A request hands out a ticket or an error after a short delay. A launch either
 * reports its error after the same delay, without showing a sheet, or shows the sheet for
 * `sheetSeconds` and then reports success.
 */
#include "platform/review/SimulatedReviewService.h"

#include "platform/sim/SimScheduler.h"
#include "platform/sim/SimScript.h"

#include "engine/services/Trace.h"

namespace platform {

const char* ReviewErrorName(ReviewErrorCode code)
{
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::ServiceUnavailable:
        return "ServiceUnavailable";
    case ReviewErrorCode::ErrorPlayStoreNotFound:
        return "ErrorPlayStoreNotFound";
    case ReviewErrorCode::NetworkError:
        return "NetworkError";
    case ReviewErrorCode::PlayStoreNotInstalled:
        return "PlayStoreNotInstalled";
    case ReviewErrorCode::Unknown:
        return "Unknown";
    }
    return "Unknown";
}

namespace {
constexpr double REQUEST_LATENCY = 0.3;

ReviewErrorCode ToCode(int code)
{
    // The range check comes before the cast, so 6 or -1 becomes Unknown.
    return code >= 0 && code <= 5 ? static_cast<ReviewErrorCode>(code) : ReviewErrorCode::Unknown;
}
} // namespace

std::optional<SimReviewConfig> SimReviewConfig::FromJson(const nlohmann::json& j, std::string& error)
{
    SimReviewConfig config;
    if (j.is_null())
        return config;
    // An absent member is valid and keeps its default; `out` is written only once the value has
    // passed.
    auto readCode = [&](const char* member, int& out) {
        if (!j.contains(member))
            return true;
        if (!j[member].is_number_integer() || j[member].get<int>() < 0 || j[member].get<int>() > 5) {
            error = std::string("\"") + member + "\" must be an error code 0 to 5";
            return false;
        }
        out = j[member].get<int>();
        return true;
    };
    // The checks stop at the first failure, so `error` names one member. A non-object fails before
    // a reader can write a message, hence the general text below.
    if (!j.is_object() || !readCode("requestError", config.requestError) ||
        !readCode("launchError", config.launchError) || !ReadSeconds(j, "sheetSeconds", config.sheetSeconds, error)) {
        error = "review: " + (error.empty() ? std::string("expected an object") : error);
        return std::nullopt;
    }
    return config;
}

void SimulatedReviewService::RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewTicket)> done)
{
    const ReviewErrorCode code = ToCode(mConfig.requestError);
    // Ids start at 1 and advance on success only; a failed request carries ticket 0.
    const ReviewTicket ticket{code == ReviewErrorCode::NoError ? ++mTickets : 0};
    // `mAlive` dies with the service, so a timer that outlives it finds the weak pointer expired
    // and skips `done`.
    SimScheduler::After(REQUEST_LATENCY, [alive = std::weak_ptr<int>(mAlive), done = std::move(done), code, ticket] {
        if (alive.lock())
            done(code, ticket);
    });
}

void SimulatedReviewService::LaunchReviewFlow(const ReviewTicket&, std::function<void(ReviewErrorCode)> done)
{
    const ReviewErrorCode code = ToCode(mConfig.launchError);
    auto alive = std::weak_ptr<int>(mAlive);
    if (code != ReviewErrorCode::NoError) {
        SimScheduler::After(REQUEST_LATENCY, [alive, done = std::move(done), code] {
            if (alive.lock())
                done(code);
        });
        return;
    }
    mSheet = true;
    engine::Trace::Emit("review_sheet", {{"shown", true}});
    SimScheduler::After(mConfig.sheetSeconds, [this, alive, done = std::move(done)] {
        if (!alive.lock())
            return;
        // Cleared before `done`, so a completion that asks SheetVisible() already sees the sheet
        // gone.
        mSheet = false;
        engine::Trace::Emit("review_sheet", {{"shown", false}});
        done(ReviewErrorCode::NoError);
    });
}

} // namespace platform
