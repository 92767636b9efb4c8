#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ConsentRequest
{
    bool tagForUnderAgeOfConsent = false;
    bool debugGeographyEea = false; // ask as if the device were in the European Economic Area
    std::vector<std::string> testDeviceIds;
};

// The user-messaging (consent) SDK. Completions run on the main thread and carry an error text,
// or nothing on success; they may never come. Main thread only.
class ConsentService
{
public:
    using Done = std::function<void(std::optional<std::string> error)>;

    virtual ~ConsentService() = default;

    virtual void RequestConsentInfoUpdate(const ConsentRequest& request, Done done) = 0;
    // Shows the form when the region needs one and answers when the user has answered it.
    virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
    virtual bool CanRequestAds() const = 0;
    // The user agreed to personalised advertising (or no consent is needed where they are).
    virtual bool HasUserConsent() const = 0;
};

} // namespace platform
