/*
 * Finds or starts the display in the constructor and undoes only its own start in the destructor.
 * A failed step leaves its reason in mWhy and mAvailable false, so callers can skip.
 */
#include "XServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace window_test {

namespace {
const char* const XVFB_CANDIDATES[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
}

XServer::XServer()
{
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        mAvailable = true;
        return;
    }
    const char* xvfb = nullptr;
    // The search runs on after a match, so the later path wins when both exist.
    for (const char* candidate : XVFB_CANDIDATES)
        if (access(candidate, X_OK) == 0)
            xvfb = candidate;
    if (!xvfb) {
        mWhy = "DISPLAY is unset and Xvfb is not installed";
        return;
    }
    // A display number unlikely to clash with parallel test runs.
    const int number = 90 + static_cast<int>(getpid() % 500);
    const std::string name = ":" + std::to_string(number);
    mChild = fork();
    if (mChild == 0) {
        execl(xvfb, "Xvfb", name.c_str(), "-screen", "0", "1024x1400x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit leaves without running the exit handlers copied from
        // the parent.
        _exit(127);
    }
    const auto socket = std::filesystem::path("/tmp/.X11-unix") / ("X" + std::to_string(number));
    // Waits at most 100 × 50 ms, five seconds.
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!std::filesystem::exists(socket)) {
        mWhy = "Xvfb did not start";
        return;
    }
    setenv("DISPLAY", name.c_str(), 1);
    mAvailable = true;
}

XServer::~XServer()
{
    // A display taken from the environment leaves mChild at -1, so it is neither stopped nor
    // unset.
    if (mChild > 0) {
        kill(mChild, SIGTERM);
        waitpid(mChild, nullptr, 0);
        unsetenv("DISPLAY");
    }
}

} // namespace window_test
