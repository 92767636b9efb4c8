#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// Parses content files. Nesting is measured before parsing and input deeper than the cap is
// rejected, so no input, however deep, can exhaust the stack of the parser or of code that
// walks the result. Comments (// and /* */) are allowed: levels are written by hand.
class JsonReader
{
public:
    static constexpr int kMaxDepth = 160;

    // False with `error` filled ("line 3, column 7: ...") when the text is not JSON.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth = kMaxDepth);
    // The deepest bracket nesting of the text, ignoring strings and comments; stops counting
    // past `limit`.
    static int Depth(std::string_view text, int limit);
};

} // namespace engine
