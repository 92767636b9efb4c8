#pragma once

#include "platform/consent/ConsentService.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace platform {

// How the simulated consent behaves; the "consent" section of the --sdk-sim file.
struct SimConsentConfig
{
    bool required = false;         // the region needs the form
    std::string answer = "accept"; // accept, decline, never, player (the sheet waits for the player)
    double answerDelay = 1.0;      // seconds the simulated user takes
    bool updateError = false;      // the consent-information update fails
    bool formError = false;        // the form fails to load

    static std::optional<SimConsentConfig> FromJson(const nlohmann::json& j, std::string& error);
};

// The desktop's consent: outside the EEA (not required) it answers at once; inside, the sheet is up
// (SheetVisible) until the configured answer comes or the player answers (Answer). A decline still
// allows non-personalised advertisements; a form that never answers allows none.
class SimulatedConsentService final : public ConsentService
{
public:
    explicit SimulatedConsentService(SimConsentConfig config = {});

    void RequestConsentInfoUpdate(const ConsentRequest& request, Done done) override;
    void LoadAndShowConsentFormIfRequired(Done done) override;
    bool CanRequestAds() const override
    {
        return mState == State::Accepted || mState == State::Declined || mState == State::NotRequired;
    }
    bool HasUserConsent() const override { return mState == State::Accepted || mState == State::NotRequired; }

    bool SheetVisible() const { return static_cast<bool>(mPending); }
    // The player's answer on the sheet; false when no sheet is up.
    bool Answer(bool accept);

private:
    enum class State { Unknown, NotRequired, Required, Accepted, Declined };

    SimConsentConfig mConfig;
    State mState = State::Unknown;
    Done mPending;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

} // namespace platform
