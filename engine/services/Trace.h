#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The run's event log: JSON lines, one event each, stamped with the frame number and both
// clocks ("frame", "time" = game time, "realtime" = the live clock). Scenario tests and
// acceptance checks read it, so event types and fields only ever grow.
class Trace
{
public:
    // Writes to a file; false (and a log line) when the file cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    // Tests may listen instead of (or besides) writing a file.
    static int AddListener(std::function<void(const nlohmann::json&)> listener);
    static void RemoveListener(int id);
    static bool Enabled();

    static void Emit(std::string_view type, nlohmann::json fields = nlohmann::json::object());
};

} // namespace engine
