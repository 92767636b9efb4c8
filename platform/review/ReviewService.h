#pragma once

#include <functional>
#include <string>

namespace platform {

// Error codes of the review service; 0 is no error.
enum class ReviewErrorCode {
    NoError = 0,
    ServiceUnavailable = 1,
    ErrorPlayStoreNotFound = 2,
    NetworkError = 3,
    PlayStoreNotInstalled = 4,
    Unknown = 5,
};

// The service's own name of a code ("ServiceUnavailable", ...).
const char* ReviewErrorName(ReviewErrorCode code);

// A ticket for one review flow, handed from the request to the launch.
struct ReviewTicket
{
    int id = 0;
};

// The in-app review service. Completions run on the main thread. Main thread only.
class ReviewService
{
public:
    virtual ~ReviewService() = default;

    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode code, ReviewTicket ticket)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void(ReviewErrorCode code)> done) = 0;
};

} // namespace platform
