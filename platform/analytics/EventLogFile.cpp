/*
 * Appends JSON entries to a log file, one per line, stamping each with the simulation clock first.
 */
#include "platform/analytics/EventLogFile.h"

#include "platform/sim/SimScheduler.h"

#include "engine/services/Log.h"

namespace platform {

EventLogFile::EventLogFile(const std::string& path) : mOut(path, std::ios::app)
{
    if (!mOut)
        engine::Debug::LogWarningf("Event log: cannot write '{}'; events go to the trace only", path);
}

void EventLogFile::Write(nlohmann::json entry)
{
    if (!mOut.is_open())
        return;
    entry["t"] = SimScheduler::Now();
    mOut << entry.dump() << '\n';
    // Flushed per entry, so lines already written survive if the process dies.
    mOut.flush();
}

} // namespace platform
