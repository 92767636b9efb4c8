#pragma once

#include "game/core/Singleton.h"

#include "platform/review/ReviewService.h"

#include <string>

namespace QuorvexSDK {

// The rating sheet of the in-app review service; when it cannot be shown, the store's page for
// the game instead. Traced: "review" {stage, code}.
class InAppReview final : public Singleton<InAppReview>
{
public:
    void Init();
    void RequestReviewFlow();
    void HandleError(const std::string& message, platform::ReviewErrorCode errorCode);
    void OpenPlayStorePage();

    // The store link "<scheme>://[<host>/]details?id=<application id, URL-encoded>"; settings of
    // the store, not of the game.
    std::string storeScheme = "market";
    std::string storeHost;
    std::string StoreUrl() const;

    bool reviewManager = false; // the review service has been taken into use
    platform::ReviewTicket playReviewInfo;

private:
    void OnRequested(platform::ReviewErrorCode code, platform::ReviewTicket ticket);
    void OnLaunched(platform::ReviewErrorCode code);
};

// Percent-encoding of everything but unreserved characters (RFC 3986).
std::string UrlEncode(std::string_view text);

} // namespace QuorvexSDK
