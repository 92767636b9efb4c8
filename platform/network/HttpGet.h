#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace platform {

// The limits every outside HTTP request of the game keeps to.
struct HttpLimits
{
    double connectTimeout = 2.0;      // seconds
    double readTimeout = 5.0;         // seconds
    size_t maxBodyBytes = 256 * 1024; // a longer body fails the request
};

struct HttpResponse
{
    bool ok = false; // a complete 2xx answer within the limits
    int status = 0;  // the HTTP status, 0 when none arrived
    std::string body;
    std::string error; // why it failed: "refused", "timeout", "body over 262144 bytes", "HTTP 500", ...
};

// Lets another thread end a request at once (the game is closing): the request fails with
// "cancelled", and one not yet started never starts.
class HttpCancel
{
public:
    void Cancel();

private:
    friend struct HttpCancelScope;
    std::mutex mMutex;
    std::function<void()> mStop;
    bool mCancelled = false;
};

// GET `url` ("http://host[:port]/path"), blocking the calling thread until it has an answer, a
// limit is hit or `cancel` is used. Only plain http is supported; anything else fails at once.
HttpResponse HttpGet(const std::string& url, const HttpLimits& limits, HttpCancel* cancel = nullptr);

} // namespace platform
