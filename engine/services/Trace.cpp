/*
 * Turns an emitted event into one JSON line for the open file and a JSON object for the listeners.
 * Emit does nothing when there is neither. Write errors are acted on in Flush, which drops a
 * broken file and remembers the failure until the next successful Open; Close takes its result
 * from Flush.
 */
#include "engine/services/Trace.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

namespace engine {

namespace {
struct TraceState
{
    std::unique_ptr<std::ofstream> file;
    std::string path;
    bool failed = false;
    std::vector<std::pair<int, std::function<void(const nlohmann::json&)>>> listeners;
    int nextId = 1;
    bool emitting = false;
};

TraceState& State()
{
    static TraceState state;
    return state;
}
} // namespace

bool Trace::Open(const std::string& path)
{
    // Opened in a local first, so a path that cannot be opened leaves the current trace in place.
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) {
        Debug::LogErrorf("Trace file '{}' cannot be opened for writing", path);
        return false;
    }
    State().file = std::move(file);
    State().path = path;
    State().failed = false;
    return true;
}

bool Trace::Flush()
{
    auto& s = State();
    // Without a file the answer is the remembered state: true if none was opened or the last one
    // closed well, false after a failed write.
    if (!s.file)
        return !s.failed;
    if (s.file->flush())
        return true;
    // Dropped first: the log line below must not try to write into the broken file.
    s.file.reset();
    s.failed = true;
    Debug::LogErrorf("Trace file '{}' cannot be written (is the disk full?); the trace ends here", s.path);
    return false;
}

bool Trace::Failed()
{
    return State().failed;
}

bool Trace::Close()
{
    const bool ok = Flush();
    State().file.reset();
    return ok;
}

int Trace::AddListener(std::function<void(const nlohmann::json&)> listener)
{
    auto& s = State();
    s.listeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

void Trace::RemoveListener(int id)
{
    auto& l = State().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

bool Trace::Enabled()
{
    return State().file || !State().listeners.empty();
}

void Trace::Emit(std::string_view type, nlohmann::json fields)
{
    auto& s = State();
    // A log line written by a listener must not recurse into the trace.
    if (!Enabled() || s.emitting)
        return;
    s.emitting = true;
    // The ordered type keeps the four stamps first on the line, in this sequence.
    nlohmann::ordered_json event;
    event["frame"] = Time::frameCount;
    event["time"] = Time::time;
    event["realtime"] = Time::realtimeSinceStartupAsDouble();
    event["type"] = type;
    // The stamps belong to the trace; a field of the same name would hide them.
    if (fields.is_object())
        for (auto& [k, v] : fields.items())
            if (!event.contains(k))
                event[k] = v;
    // Bytes that are not valid UTF-8 are replaced, since dump would throw on them by default.
    if (s.file)
        *s.file << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!s.listeners.empty()) {
        // Converted once and only if someone listens; the list is copied so that a listener may
        // add or remove listeners.
        const nlohmann::json plain = event;
        auto listeners = s.listeners;
        for (auto& [id, listener] : listeners)
            listener(plain);
    }
    s.emitting = false;
}

} // namespace engine
