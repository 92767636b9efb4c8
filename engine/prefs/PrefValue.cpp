/*
 * Converts preference values and type names to and from text. ParsePrefType compares against
 * PrefTypeName, so each name is spelled in one place. Numbers are written by fmt and read by
 * std::from_chars, neither of which follows the locale's decimal separator.
 */
#include "engine/prefs/PrefValue.h"

#include <fmt/format.h>

#include <charconv>

namespace engine {

PrefType TypeOf(const PrefValue& value)
{
    return static_cast<PrefType>(value.index());
}

const char* PrefTypeName(PrefType type)
{
    switch (type) {
    case PrefType::Int:
        return "int";
    case PrefType::Float:
        return "float";
    case PrefType::String:
        return "string";
    }
    // Reached only by a number outside the enum, such as one cast from an unchecked int.
    return "unknown";
}

std::optional<PrefType> ParsePrefType(std::string_view name)
{
    for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::String})
        if (name == PrefTypeName(type))
            return type;
    return std::nullopt;
}

std::string FormatPrefValue(const PrefValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return std::visit([](const auto& v) { return fmt::format("{}", v); }, value);
}

namespace {
template <typename T> std::optional<PrefValue> ParseNumber(std::string_view text)
{
    T number{};
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so ptr must also reach the end: "12x"
    // stops after "12" and is refused. Leading spaces and a plus sign are refused too.
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (text.empty() || ec != std::errc{} || ptr != end)
        return std::nullopt;
    return PrefValue{number};
}
} // namespace

std::optional<PrefValue> ParsePrefValue(std::string_view text, PrefType type)
{
    switch (type) {
    case PrefType::Int:
        return ParseNumber<std::int32_t>(text);
    case PrefType::Float:
        return ParseNumber<float>(text);
    case PrefType::String:
        return PrefValue{std::string(text)};
    }
    return std::nullopt;
}

} // namespace engine
