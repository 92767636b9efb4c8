#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines are for chatty detail (every vibration pulse, say): the console leaves them out
// unless its level is set to Debug; listeners, and so the trace, get them all.
enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The one logger of the game (spdlog underneath). Every line also reaches the listeners,
// which is how the trace and the test capture see log lines.
class Debug
{
public:
    static void LogDebug(std::string_view message);
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    template <typename... Args> static void LogDebugf(fmt::format_string<Args...> f, Args&&... args)
    {
        LogDebug(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Logf(fmt::format_string<Args...> f, Args&&... args)
    {
        Log(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> static void LogWarningf(fmt::format_string<Args...> f, Args&&... args)
    {
        LogWarning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> static void LogErrorf(fmt::format_string<Args...> f, Args&&... args)
    {
        LogError(fmt::format(f, std::forward<Args>(args)...));
    }

    using Listener = std::function<void(LogLevel, std::string_view)>;
    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Console output below this level is suppressed (listeners still get everything).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);
    // The product names its logger at start-up.
    static void SetLoggerName(const std::string& name);
};

// Holds back every line written while it lives: none reaches the console or the listeners. Work
// done ahead of need (a scene built before its load) runs under one and is thrown away when it
// had anything to say, so that the load that needs it says so in its own frame.
class LogHold
{
public:
    LogHold();
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;

    bool HeldAny() const;

private:
    size_t mHeldBefore;
};

struct LogLine
{
    LogLevel level;
    std::string message;
};

// Collects every log line while it lives; tests read `lines`.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines.clear(); }

    std::vector<LogLine> lines;

private:
    int mId;
};

} // namespace engine
