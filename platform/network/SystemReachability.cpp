/*
 * Decides whether the machine has a network by combining two sources: the interfaces that are up
 * and running, and the kernel's route table. SystemHasNetwork keeps only the routes on such
 * interfaces and lets RouteTableHasRoute judge the rest. Nothing is sent over the network.
 */
#include "platform/network/SystemReachability.h"

#include <cstdlib>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <set>
#include <sstream>
#include <string>

namespace platform {

namespace {

constexpr unsigned long RTF_UP_FLAG = 0x1;

std::set<std::string> UpInterfaces()
{
    std::set<std::string> names;
    ifaddrs* list = nullptr;
    // On failure the set is empty, so no route passes the filter and the answer is no network.
    if (getifaddrs(&list) != 0)
        return names;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        const unsigned flags = it->ifa_flags;
        // An interface can be listed once per address; the set keeps its name once.
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK))
            names.insert(it->ifa_name);
    }
    freeifaddrs(list);
    return names;
}

} // namespace

bool RouteTableHasRoute(std::string_view routeTable)
{
    std::istringstream lines{std::string(routeTable)};
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags) || iface == "lo")
            continue;
        // The flags column is hexadecimal: "0003" has the up bit set, "0002" does not.
        if (std::strtoul(flags.c_str(), nullptr, 16) & RTF_UP_FLAG)
            return true;
    }
    return false;
}

bool SystemHasNetwork()
{
    const std::set<std::string> up = UpInterfaces();
    std::ifstream in("/proc/net/route");
    std::stringstream table;
    table << in.rdbuf();
    std::istringstream lines(table.str());
    std::string header, line;
    std::getline(lines, header);
    // The header is put back because RouteTableHasRoute discards the first line, which would
    // otherwise be a route.
    std::string routed = header + "\n";
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface;
        if (fields >> iface && up.count(iface))
            routed += line + "\n";
    }
    return RouteTableHasRoute(routed);
}

} // namespace platform
