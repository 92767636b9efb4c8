/*
 * Sends log lines to the console through spdlog and to the registered listeners. Every line goes
 * through Debug::Write, which works on one process-wide LogState. LogHold raises a counter there
 * that makes Write drop lines, and LogCapture is a listener that stores copies of them. The
 * console settings do not affect listeners, while a hold silences both.
 */
#include "engine/services/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {

struct LogState
{
    std::shared_ptr<spdlog::logger> logger;
    std::vector<std::pair<int, Debug::Listener>> listeners;
    int nextId = 1;
    bool consoleEnabled = true;
    LogLevel consoleLevel = LogLevel::Info;
    int holds = 0;        // LogHolds alive
    size_t heldLines = 0; // lines they held back
};

std::shared_ptr<spdlog::logger> ConsoleLogger(const std::string& name)
{
    auto logger = std::make_shared<spdlog::logger>(name, std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger->set_pattern("[%l] %v");
    logger->set_level(spdlog::level::debug); // our own console level filters
    return logger;
}

// Built on first use, so logging works even from another file's static initialisers.
LogState& State()
{
    static LogState state = [] {
        LogState s;
        s.logger = ConsoleLogger("game");
        return s;
    }();
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    default:
        return spdlog::level::info;
    }
}

} // namespace

const char* LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    default:
        return "info";
    }
}

// With the console level at Warning, an Info line is not printed but still reaches the listeners;
// the comparison relies on LogLevel being declared from least to most severe. Under a hold the
// line is counted and lost, not queued.
void Debug::Write(LogLevel level, std::string_view message)
{
    LogState& s = State();
    if (s.holds > 0) {
        ++s.heldLines;
        return;
    }
    // The text goes in as an argument, so braces in a message are not read as format fields.
    if (s.consoleEnabled && level >= s.consoleLevel)
        s.logger->log(ToSpd(level), "{}", message);
    // A listener may add or remove listeners; walk a copy.
    auto listeners = s.listeners;
    for (auto& [id, listener] : listeners)
        listener(level, message);
}

void Debug::LogDebug(std::string_view message)
{
    Write(LogLevel::Debug, message);
}
void Debug::Log(std::string_view message)
{
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message)
{
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message)
{
    Write(LogLevel::Error, message);
}

int Debug::AddListener(Listener listener)
{
    LogState& s = State();
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Debug::RemoveListener(int id)
{
    auto& l = State().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

void Debug::SetConsoleLevel(LogLevel level)
{
    State().consoleLevel = level;
}
void Debug::SetConsoleEnabled(bool enabled)
{
    State().consoleEnabled = enabled;
}
// The logger is rebuilt because its name is fixed at creation; the console level and switch live
// in LogState and carry over.
void Debug::SetLoggerName(const std::string& name)
{
    LogState& s = State();
    if (s.logger->name() != name)
        s.logger = ConsoleLogger(name);
}

// The listener holds this, so the object must stay at its address until the destructor removes the
// listener. The text is copied because a view may not outlive the call.
LogCapture::LogCapture()
    : mId(Debug::AddListener([this](LogLevel level, std::string_view m) {
          lines.push_back({level, std::string(m)});
      }))
{}

LogCapture::~LogCapture()
{
    Debug::RemoveListener(mId);
}

bool LogCapture::Contains(std::string_view fragment) const
{
    return Count(fragment) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const
{
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == level && l.message.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(std::string_view fragment) const
{
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const LogLine& l) { return l.message.find(fragment) != std::string::npos; }));
}

LogHold::LogHold() : mHeldBefore(State().heldLines)
{
    ++State().holds;
}

LogHold::~LogHold()
{
    --State().holds;
}

// Compares the running total with its value at construction: 5 then and 7 now means two lines were
// held. Lines dropped under a nested hold count for the outer one too.
bool LogHold::HeldAny() const
{
    return State().heldLines != mHeldBefore;
}

} // namespace engine
