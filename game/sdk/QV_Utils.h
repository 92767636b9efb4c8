#pragma once

#include "engine/services/Log.h"

#include <string>
#include <string_view>

namespace QuorvexSDK {

// Logging and conversions of the advertising layer.
class QV_Utils
{
public:
    // "====> Quorvex SDK: " + message, as a warning, an information line or (any other level) an error.
    static void Log(std::string_view message, engine::LogLevel level = engine::LogLevel::Info);

    static bool IntToBool(int i) { return i == 1; }
    static int BoolToInt(bool b) { return b ? 1 : 0; }
    // True exactly when `s`, lower-cased, is "true".
    static bool StringToBool(std::string_view s);
    // "True" or "False", as the layer's log lines write booleans.
    static const char* BoolText(bool b) { return b ? "True" : "False"; }
    // Outside text made safe for one log line: control characters escaped, cut after `max` bytes.
    static std::string ForLog(std::string_view text, size_t max = 120);
};

} // namespace QuorvexSDK
