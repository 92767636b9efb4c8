#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The three kinds of value a preference holds. The numbers are written to the store file and
// match the alternatives of PrefValue, in order: never renumber them.
enum class PrefType : int { Int = 0, Float = 1, String = 2 };

using PrefValue = std::variant<std::int32_t, float, std::string>;

PrefType TypeOf(const PrefValue& value);

// "int", "float" or "string".
const char* PrefTypeName(PrefType type);
std::optional<PrefType> ParsePrefType(std::string_view name);

// The shortest text that parses back to exactly the same value (strings are returned as they are).
std::string FormatPrefValue(const PrefValue& value);

// The whole of `text` read as a value of `type`; nullopt when it is not one (trailing characters,
// out of range). Floats accept "inf" and "nan".
std::optional<PrefValue> ParsePrefValue(std::string_view text, PrefType type);

} // namespace engine
