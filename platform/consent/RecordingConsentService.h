#pragma once

#include "platform/consent/ConsentService.h"

namespace platform {

// Consent whose answers the test gives: it keeps each completion until the test calls it.
class RecordingConsentService final : public ConsentService
{
public:
    void RequestConsentInfoUpdate(const ConsentRequest& r, Done done) override
    {
        request = r;
        updateDone = std::move(done);
    }
    void LoadAndShowConsentFormIfRequired(Done done) override { formDone = std::move(done); }
    bool CanRequestAds() const override { return canRequestAds; }
    bool HasUserConsent() const override { return hasUserConsent; }

    ConsentRequest request;
    Done updateDone, formDone;
    bool canRequestAds = true;
    bool hasUserConsent = true;
};

} // namespace platform
