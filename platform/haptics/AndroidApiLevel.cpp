/*
 * Finds the API level in an operating-system description by plain text search, returning 0 when a
 * marker is missing.
 */
#include "platform/haptics/AndroidApiLevel.h"

#include <cctype>

namespace platform {

int AndroidApiLevel(std::string_view operatingSystem)
{
    constexpr std::string_view marker = "API-";
    if (operatingSystem.find("Android") == std::string_view::npos)
        return 0;
    const size_t at = operatingSystem.find(marker);
    if (at == std::string_view::npos)
        return 0;
    int level = 0;
    const std::string_view digits = operatingSystem.substr(at + marker.size(), 2);
    // Stops at the first non-digit: "33" gives 3, then 33, while "9 " gives 9.
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        level = level * 10 + (c - '0');
    }
    return level;
}

} // namespace platform
