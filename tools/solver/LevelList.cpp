/*
 * Parses a comma-separated list of level numbers and ranges into ascending order without repeats;
 * one bad part fails the whole text.
 */
#include "LevelList.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

namespace solver {

namespace {

// The whole text must be digits of a positive int: "", " 3", "3x" and an overflowing number all
// give nothing.
std::optional<int> Number(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::vector<int>> ParseLevels(const std::string& text)
{
    // A range of more than this many levels is a typing slip, not a request.
    constexpr int kMostLevels = 10000;
    std::set<int> levels;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const size_t dash = part.find('-');
        // Without a dash, substr takes the whole part. "1-3-5" splits at the first dash, and "3-5"
        // then fails as a number.
        const std::optional<int> from = Number(part.substr(0, dash));
        const std::optional<int> to = dash == std::string::npos ? from : Number(part.substr(dash + 1));
        if (!from || !to || *to < *from || *to - *from >= kMostLevels)
            return std::nullopt;
        for (int level = *from; level <= *to; ++level)
            levels.insert(level);
    }
    if (levels.empty())
        return std::nullopt;
    return std::vector<int>(levels.begin(), levels.end());
}

} // namespace solver
