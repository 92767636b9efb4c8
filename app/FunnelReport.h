#pragma once

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace app {

// The advertisement funnel of one traced run, and the breaches of its rules: every request answered
// exactly once; a reward granted only after a reward event of the same show, at most once per show
// and per request; no show left open at the end; every load back-off within 2 to 64 s.
struct FunnelReport
{
    struct Row
    {
        int requested = 0, loaded = 0, displayed = 0, closed = 0, rewarded = 0;
        double revenue = 0.0; // USD, the amounts reported
    };
    std::map<std::string, Row> formats; // by format name
    std::vector<std::string> breaches;

    static FunnelReport FromEvents(const std::vector<nlohmann::json>& events);
    void Print(std::ostream& out) const;
};

// `tumbla funnel TRACE`: prints the report; 0 when no rule is broken, 1 when one is, 3 when the
// trace cannot be read.
int RunFunnel(const std::string& tracePath, std::ostream& out, std::ostream& err);

} // namespace app
