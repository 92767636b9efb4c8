#pragma once

#include <string_view>

namespace platform {

// Whether the desktop can reach a network: an interface other than loopback is up and running,
// and the routing table (the text of /proc/net/route) has an up route through such an interface.
bool SystemHasNetwork();
// The routing-table half, on the given text: a line whose interface is not "lo" with the up flag.
bool RouteTableHasRoute(std::string_view routeTable);

} // namespace platform
