/*
 * Prefixes the layer's log lines, parses boolean text and escapes outside text before it is
 * logged.
 */
#include "game/sdk/QV_Utils.h"

#include <cctype>

namespace QuorvexSDK {

void QV_Utils::Log(std::string_view message, engine::LogLevel level)
{
    engine::Debug::Write(level, std::string("====> Quorvex SDK: ").append(message));
}

bool QV_Utils::StringToBool(std::string_view s)
{
    constexpr std::string_view TRUE_TEXT = "true";
    if (s.size() != TRUE_TEXT.size())
        return false;
    // The cast keeps std::tolower defined for bytes above 0x7f, where a char may be negative.
    for (size_t i = 0; i < s.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != TRUE_TEXT[i])
            return false;
    return true;
}

std::string QV_Utils::ForLog(std::string_view text, size_t max)
{
    std::string out;
    // `max` counts input bytes, so escapes can lengthen the output: a newline becomes the four
    // characters \x0a.
    for (size_t i = 0; i < text.size() && i < max; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    if (text.size() > max)
        out += fmt::format("... ({} bytes)", text.size());
    return out;
}

} // namespace QuorvexSDK
