#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace platform {

// The simulated services' event log: one JSON object per line, appended to a file in the data
// folder ("events.jsonl"), each stamped with the run clock ("t"). Without a file it writes nothing.
class EventLogFile
{
public:
    EventLogFile() = default;
    explicit EventLogFile(const std::string& path);

    void Write(nlohmann::json entry);
    bool IsOpen() const { return mOut.is_open(); }

private:
    std::ofstream mOut;
};

} // namespace platform
