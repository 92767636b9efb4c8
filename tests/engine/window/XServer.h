#pragma once

#include <string>
#include <sys/types.h>

namespace window_test {

// A display for the window tests: the one in DISPLAY, or an Xvfb started here (and stopped
// with this object) when DISPLAY is unset and Xvfb is installed.
class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool available() const { return mAvailable; }
    const std::string& why() const { return mWhy; }

private:
    pid_t mChild = -1;
    bool mAvailable = false;
    std::string mWhy;
};

} // namespace window_test
