/*
 * Performs one blocking HTTP GET with limits on time and body size, and lets another thread stop
 * it. HttpGet splits the address, sets up a client, and registers it with the canceller through
 * HttpCancelScope for the length of the request. The canceller's mutex guards both the cancelled
 * flag and the stop function, which are the only state shared between threads. Failures come back
 * as an error text with an empty body.
 */
#include "platform/network/HttpGet.h"

#include <httplib.h>

namespace platform {

namespace {

struct UrlParts
{
    std::string origin; // http://host:port
    std::string path;   // /path?query
};

bool SplitUrl(const std::string& url, UrlParts& out)
{
    const std::string scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0 || url.size() == scheme.size())
        return false;
    const size_t slash = url.find('/', scheme.size());
    out.origin = url.substr(0, slash);
    out.path = slash == std::string::npos ? "/" : url.substr(slash);
    return out.origin.size() > scheme.size();
}

void SetTimeout(httplib::Client& client, double seconds, bool connect)
{
    // httplib takes whole seconds and microseconds separately: 2.5 becomes 2 and 500000.
    const auto whole = static_cast<time_t>(seconds);
    const auto micro = static_cast<time_t>((seconds - static_cast<double>(whole)) * 1e6);
    if (connect)
        client.set_connection_timeout(whole, micro);
    else
        client.set_read_timeout(whole, micro);
}

} // namespace

void HttpCancel::Cancel()
{
    std::lock_guard lock(mMutex);
    // The flag is never reset, so a canceller used once also cancels later requests given to it.
    mCancelled = true;
    // Called with the mutex held, so the scope cannot finish and let the client be destroyed
    // during the stop.
    if (mStop)
        mStop();
}

// Hands the running client to a canceller for as long as the request runs.
struct HttpCancelScope
{
    HttpCancelScope(HttpCancel* cancel, httplib::Client& client) : mCancel(cancel)
    {
        if (!mCancel)
            return;
        std::lock_guard lock(mCancel->mMutex);
        // Reading the flag and installing the stop function under one lock leaves no gap: a cancel
        // is either seen here or finds the function to call.
        cancelled = mCancel->mCancelled;
        mCancel->mStop = [&client] { client.stop(); };
    }
    ~HttpCancelScope()
    {
        if (!mCancel)
            return;
        std::lock_guard lock(mCancel->mMutex);
        mCancel->mStop = nullptr;
        cancelled = cancelled || mCancel->mCancelled;
    }
    bool Cancelled() const
    {
        if (!mCancel)
            return false;
        std::lock_guard lock(mCancel->mMutex);
        return mCancel->mCancelled;
    }

    HttpCancel* mCancel;
    bool cancelled = false;
};

HttpResponse HttpGet(const std::string& url, const HttpLimits& limits, HttpCancel* cancel)
{
    HttpResponse response;
    UrlParts parts;
    if (!SplitUrl(url, parts)) {
        response.error = "not an http:// address";
        return response;
    }
    httplib::Client client(parts.origin);
    SetTimeout(client, limits.connectTimeout, true);
    SetTimeout(client, limits.readTimeout, false);
    client.set_write_timeout(static_cast<time_t>(limits.readTimeout), 0);
    // Declared after the client, so it is destroyed first and the stop function never outlives the
    // client it refers to.
    HttpCancelScope scope(cancel, client);
    if (scope.cancelled) {
        response.error = "cancelled";
        return response;
    }
    bool tooLong = false;
    auto result = client.Get(parts.path.c_str(), [&](const char* data, size_t length) {
        // Checked before appending, so the stored body never exceeds the limit; returning false
        // makes httplib abandon the transfer.
        if (response.body.size() + length > limits.maxBodyBytes) {
            tooLong = true;
            return false;
        }
        response.body.append(data, length);
        return true;
    });
    // Tested before the result, which would otherwise report the abandoned transfer as a general
    // httplib error.
    if (tooLong) {
        response.error = "body over " + std::to_string(limits.maxBodyBytes) + " bytes";
        response.body.clear();
        return response;
    }
    // A cancel that lands after the whole answer arrived still fails the request.
    if (scope.Cancelled()) {
        response.error = "cancelled";
        response.body.clear();
        return response;
    }
    if (!result) {
        const httplib::Error error = result.error();
        response.error = error == httplib::Error::Connection ? "refused"
                         : error == httplib::Error::Read     ? "read failed or timed out"
                                                             : httplib::to_string(error);
        response.body.clear();
        return response;
    }
    response.status = result->status;
    // The status stays in the response for the caller even though the body is dropped.
    if (result->status < 200 || result->status >= 300) {
        response.error = "HTTP " + std::to_string(result->status);
        response.body.clear();
        return response;
    }
    response.ok = true;
    return response;
}

} // namespace platform
