#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

// An HTTP server on 127.0.0.1, on a port of the system's choosing, answering GET /config with
// whatever `answer` does; counts the requests it got. `Hang()` makes every answer wait until the
// server is destroyed, as a server that never answers.
class LoopbackServer
{
public:
    using Answer = std::function<void(httplib::Response&)>;

    explicit LoopbackServer(Answer answer) : mAnswer(std::move(answer))
    {
        mServer.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            if (mHang) {
                std::unique_lock lock(mMutex);
                mReleased.wait(lock, [this] { return mRelease; });
                return;
            }
            mAnswer(res);
        });
        port = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        for (int i = 0; i < 200 && !mServer.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~LoopbackServer()
    {
        {
            std::lock_guard lock(mMutex);
            mRelease = true;
        }
        mReleased.notify_all();
        mServer.stop();
        mThread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Hang() { mHang = true; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/config"; }

    // A port nothing listens on (it was bound a moment ago and let go).
    static int ClosedPort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    int port = 0;
    std::atomic<int> hits{0};

private:
    Answer mAnswer;
    httplib::Server mServer;
    std::thread mThread;
    std::atomic<bool> mHang{false};
    std::mutex mMutex;
    std::condition_variable mReleased;
    bool mRelease = false;
};

} // namespace testing_support
