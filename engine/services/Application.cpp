/*
 * Asks the current runtime to quit, doing nothing when there is none, and describes the operating
 * system from uname unless an override is set.
 */
#include "engine/services/Application.h"

#include "engine/core/Runtime.h"

#include <sys/utsname.h>

namespace engine {

void Application::Quit()
{
    if (Runtime::HasCurrent())
        Runtime::Current().RequestQuit();
}

std::string SystemInfo::operatingSystem()
{
    if (!operatingSystemOverride.empty())
        return operatingSystemOverride;
    utsname info{};
    if (uname(&info) != 0)
        return "Linux";
    return std::string(info.sysname) + " " + info.release + " " + info.machine;
}

} // namespace engine
