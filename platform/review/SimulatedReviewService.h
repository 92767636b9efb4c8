#pragma once

#include "platform/review/ReviewService.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace platform {

// How the simulated review behaves; the "review" section of the --sdk-sim file: the error code
// (0 none) each stage answers with.
struct SimReviewConfig
{
    int requestError = 0;
    int launchError = 0;
    double sheetSeconds = 2.0; // how long the review sheet stays up

    static std::optional<SimReviewConfig> FromJson(const nlohmann::json& j, std::string& error);
};

// The desktop's review: the sheet is traced ("review_sheet" {shown}) while it is up.
class SimulatedReviewService final : public ReviewService
{
public:
    explicit SimulatedReviewService(SimReviewConfig config = {}) : mConfig(config) {}

    void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewTicket)> done) override;
    void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void(ReviewErrorCode)> done) override;

    bool SheetVisible() const { return mSheet; }

private:
    SimReviewConfig mConfig;
    int mTickets = 0;
    bool mSheet = false;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

} // namespace platform
