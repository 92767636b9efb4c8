#pragma once

#include "platform/review/ReviewService.h"

namespace platform {

// Review whose stages the test answers by calling the kept completions.
class RecordingReviewService final : public ReviewService
{
public:
    void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewTicket)> done) override
    {
        requestDone = std::move(done);
    }
    void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void(ReviewErrorCode)> done) override
    {
        launched = ticket;
        launchDone = std::move(done);
    }

    std::function<void(ReviewErrorCode, ReviewTicket)> requestDone;
    std::function<void(ReviewErrorCode)> launchDone;
    ReviewTicket launched;
};

} // namespace platform
