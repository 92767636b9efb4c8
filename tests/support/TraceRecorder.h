#pragma once

#include "engine/services/Trace.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testing_support {

// Keeps every trace event emitted while it lives.
class TraceRecorder
{
public:
    TraceRecorder() : mId(engine::Trace::AddListener([this](const nlohmann::json& e) { events.push_back(e); })) {}
    ~TraceRecorder() { engine::Trace::RemoveListener(mId); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // The recorded events of one type, in order.
    std::vector<nlohmann::json> Of(const std::string& type) const
    {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e.value("type", "") == type)
                out.push_back(e);
        return out;
    }
    void Clear() { events.clear(); }

    std::vector<nlohmann::json> events;

private:
    int mId;
};

} // namespace testing_support
