/*
 * Replays a traced run's advertisement events to count each format's funnel and to list broken
 * rules. RunFunnel reads the trace, one JSON object per line, and hands the events in file order
 * to FromEvents, which keeps a small state per request id and per show id. Some rules are judged
 * as an event arrives, others only after the last one. Print writes the table and the breaches,
 * whose presence decides the exit code.
 */
#include "app/FunnelReport.h"

#include <fmt/format.h>

#include <fstream>
#include <ostream>
#include <set>

namespace app {

namespace {

struct RequestState
{
    std::string format;
    int answers = 0;
    int grants = 0;
};

// An entry can be made by a reward event alone, before any "ad_show"; its format then stays empty,
// and the closing check for open shows passes over it.
struct ShowState
{
    std::string format;
    bool ended = false;
    int rewardEvents = 0;
    int grants = 0;
};

// A missing or non-integer field reads as 0, so events without an id all share the entry of id 0.
int IntField(const nlohmann::json& e, const char* name)
{
    return e.contains(name) && e[name].is_number_integer() ? e[name].get<int>() : 0;
}

std::string TextField(const nlohmann::json& e, const char* name)
{
    return e.contains(name) && e[name].is_string() ? e[name].get<std::string>() : std::string();
}

} // namespace

// Order matters: an answer that stands before its request in the trace counts as a breach, since
// the request is not in the map yet.
FunnelReport FunnelReport::FromEvents(const std::vector<nlohmann::json>& events)
{
    FunnelReport report;
    std::map<int, RequestState> requests;
    std::map<int, ShowState> shows;
    for (const auto& e : events) {
        const std::string type = TextField(e, "type");
        const std::string format = TextField(e, "format");
        if (type == "ad_request") {
            ++report.formats[format].requested;
            requests[IntField(e, "request")].format = format;
        } else if (type == "ad_answer") {
            // The test for exactly 2 reports a request once, however many answers follow: three
            // answers give one breach. The grant checks below use "> 1" instead, so three grants
            // give two.
            auto it = requests.find(IntField(e, "request"));
            if (it == requests.end())
                report.breaches.push_back(
                    fmt::format("{} answer to request {}, which was never made", format, IntField(e, "request")));
            else if (++it->second.answers == 2)
                report.breaches.push_back(fmt::format("{} request {} answered more than once", format, it->first));
        } else if (type == "ad_show") {
            const std::string state = TextField(e, "state");
            // Any state opens the entry, even one not counted below, and from then on the show has
            // to reach "closed" or "failed".
            ShowState& show = shows[IntField(e, "show")];
            show.format = format;
            if (state == "displayed")
                ++report.formats[format].displayed;
            if (state == "closed")
                ++report.formats[format].closed;
            if (state == "closed" || state == "failed")
                show.ended = true;
        } else if (type == "ad_event") {
            const std::string event = TextField(e, "event");
            if (event == "loaded")
                ++report.formats[format].loaded;
            if (event == "reward")
                ++shows[IntField(e, "show")].rewardEvents;
        } else if (type == "reward_granted") {
            const int showId = IntField(e, "show");
            const int requestId = IntField(e, "request");
            // Counted before the checks, so the table includes grants that break a rule. The row
            // is fixed because the event's own format is not consulted here.
            ++report.formats["rewarded"].rewarded;
            auto show = shows.find(showId);
            // A grant is added to the show's count only when a reward event came first; a grant
            // without one is reported but leaves the count as it was.
            if (show == shows.end() || show->second.rewardEvents == 0)
                report.breaches.push_back(
                    fmt::format("reward for request {} granted without a reward event of show {}", requestId, showId));
            else if (++show->second.grants > 1)
                report.breaches.push_back(fmt::format("show {} granted its reward more than once", showId));
            auto request = requests.find(requestId);
            if (request == requests.end())
                report.breaches.push_back(fmt::format("reward granted to request {}, which was never made", requestId));
            else if (++request->second.grants > 1)
                report.breaches.push_back(fmt::format("request {} granted a reward more than once", requestId));
        } else if (type == "ad_revenue") {
            if (e.value("valid", false) && e.contains("revenue") && e["revenue"].is_number())
                report.formats[format].revenue += e["revenue"].get<double>();
        } else if (type == "ad_retry") {
            // A missing or non-numeric delay becomes -1, which lies outside the range and is
            // therefore reported. Exactly 2 and exactly 64 pass.
            const double delay = e.contains("delay") && e["delay"].is_number() ? e["delay"].get<double>() : -1.0;
            if (delay < 2.0 || delay > 64.0)
                report.breaches.push_back(fmt::format("{} load back-off of {} s is outside 2 to 64 s", format, delay));
        }
    }
    // These two rules can only be judged once the whole trace is read, as an answer or a close may
    // come at any later point.
    for (const auto& [id, request] : requests)
        if (request.answers == 0)
            report.breaches.push_back(fmt::format("{} request {} was never answered", request.format, id));
    for (const auto& [id, show] : shows)
        if (!show.ended && !show.format.empty())
            report.breaches.push_back(fmt::format("{} show {} was left open", show.format, id));
    return report;
}

void FunnelReport::Print(std::ostream& out) const
{
    out << fmt::format("{:<14}{:>10}{:>8}{:>11}{:>8}{:>10}{:>15}\n", "format", "requested", "loaded", "displayed",
                       "closed", "rewarded", "revenue (USD)");
    // The fixed list sets the order of the rows and prints a zero row for a format that never
    // occurred. Counts under any other format name are kept in the map but not shown.
    for (const char* name : {"interstitial", "rewarded", "banner", "mrec"}) {
        auto it = formats.find(name);
        const Row row = it == formats.end() ? Row{} : it->second;
        out << fmt::format("{:<14}{:>10}{:>8}{:>11}{:>8}{:>10}{:>15.6f}\n", name, row.requested, row.loaded,
                           row.displayed, row.closed, row.rewarded, row.revenue);
    }
    if (breaches.empty()) {
        out << "funnel: every rule holds\n";
        return;
    }
    out << "funnel: " << breaches.size() << " breach(es)\n";
    for (const auto& b : breaches)
        out << "  " << b << '\n';
}

int RunFunnel(const std::string& tracePath, std::ostream& out, std::ostream& err)
{
    std::ifstream in(tracePath);
    if (!in) {
        err << "funnel: cannot read '" << tracePath << "'\n";
        return 3;
    }
    std::vector<nlohmann::json> events;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Empty lines are counted too, so the number in the error message matches what an editor
        // shows.
        ++lineNumber;
        if (line.empty())
            continue;
        // With exceptions turned off, a syntax error comes back as a discarded value. The first
        // bad line ends the command with no report at all.
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.is_object()) {
            err << "funnel: '" << tracePath << "' line " << lineNumber << " is not a JSON object\n";
            return 3;
        }
        events.push_back(std::move(event));
    }
    const FunnelReport report = FunnelReport::FromEvents(events);
    report.Print(out);
    return report.breaches.empty() ? 0 : 1;
}

} // namespace app
