/*
 * Asks the platform's review service for a ticket, then launches the rating sheet with it; both
 * answers arrive through callbacks. A missing service or an error code at either step goes to
 * HandleError, which logs it and opens the game's store page instead. That page needs a network
 * connection and a store service, and without them the attempt ends in a warning.
 */
#include "game/sdk/InAppReview.h"

#include "game/sdk/SdkServices.h"

#include "platform/store/StoreService.h"

#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <cctype>

using platform::ReviewErrorCode;

namespace QuorvexSDK {

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes: "a b" gives "a%20b"
// and "é" gives "%C3%A9".
std::string UrlEncode(std::string_view text)
{
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string InAppReview::StoreUrl() const
{
    return storeScheme + "://" + (storeHost.empty() ? "" : storeHost + "/") +
           "details?id=" + UrlEncode(engine::Application::identifier);
}

void InAppReview::Init()
{
    reviewManager = true;
}

void InAppReview::RequestReviewFlow()
{
    Init();
    auto review = SdkServices::Current().review;
    if (!review) {
        HandleError("Lỗi khi yêu cầu Review: ", ReviewErrorCode::ServiceUnavailable);
        return;
    }
    // The answer may come after this object is gone, so the reference is tested before use.
    review->RequestReviewFlow([self = engine::Ref<InAppReview>(this)](ReviewErrorCode code, platform::ReviewTicket t) {
        if (self)
            self->OnRequested(code, t);
    });
}

void InAppReview::OnRequested(ReviewErrorCode code, platform::ReviewTicket ticket)
{
    // Traced before the check, so failed requests leave a trace as well.
    engine::Trace::Emit("review", {{"stage", "request"}, {"code", platform::ReviewErrorName(code)}});
    if (code != ReviewErrorCode::NoError) {
        HandleError("Lỗi khi yêu cầu Review: ", code);
        return;
    }
    playReviewInfo = ticket;
    SdkServices::Current().review->LaunchReviewFlow(ticket, [self = engine::Ref<InAppReview>(this)](ReviewErrorCode c) {
        if (self)
            self->OnLaunched(c);
    });
}

void InAppReview::OnLaunched(ReviewErrorCode code)
{
    engine::Trace::Emit("review", {{"stage", "launch"}, {"code", platform::ReviewErrorName(code)}});
    if (code != ReviewErrorCode::NoError) {
        HandleError("Lỗi khi hiển thị Review: ", code);
        return;
    }
    engine::Debug::Log("==> In app review: In-App Review đã hiển thị thành công!");
}

// The message is a prefix ending in a space; the error's name is appended to it.
void InAppReview::HandleError(const std::string& message, ReviewErrorCode errorCode)
{
    engine::Debug::LogWarning("==> In app review: " + message + platform::ReviewErrorName(errorCode));
    OpenPlayStorePage();
}

void InAppReview::OpenPlayStorePage()
{
    if (engine::Application::internetReachability == engine::NetworkReachability::NotReachable) {
        engine::Debug::LogWarning("==> In app review: no network connection; the store page cannot be opened");
        return;
    }
    auto store = SdkServices::Current().store;
    if (!store) {
        engine::Debug::LogWarning("==> In app review: no store on this device");
        return;
    }
    engine::Debug::Log("==> In app review: opening the rating page in the store");
    store->OpenUrl(StoreUrl());
}

} // namespace QuorvexSDK
