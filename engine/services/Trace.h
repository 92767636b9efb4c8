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
    // Writes to a file; false (and a log line) when the file cannot be opened. Events are
    // buffered until Flush, which the run calls once a frame, so a run that is killed loses at
    // most the frame in progress.
    static bool Open(const std::string& path);
    // Writes out what is buffered. False, with one log line, once the file cannot take it
    // (a full disk): the file is dropped and Failed() stays true until the next Open.
    static bool Flush();
    static bool Failed();
    // Flushes and closes the file; false when it failed at any time since Open.
    static bool Close();
    // Tests may listen instead of (or besides) writing a file.
    static int AddListener(std::function<void(const nlohmann::json&)> listener);
    static void RemoveListener(int id);
    static bool Enabled();

    static void Emit(std::string_view type, nlohmann::json fields = nlohmann::json::object());
};

} // namespace engine
