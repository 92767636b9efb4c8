#include "engine/content/JsonReader.h"

#include <algorithm>

namespace engine {

int JsonReader::Depth(std::string_view text, int limit)
{
    int depth = 0;
    int deepest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if (c == ']' || c == '}') {
            depth = std::max(0, depth - 1);
        }
    }
    return deepest;
}

bool JsonReader::Parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth)
{
    if (Depth(text, maxDepth) > maxDepth) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels; not read";
        return false;
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
        return true;
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double (out_of_range). what() reads
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ...".
        std::string what = e.what();
        // The parser quotes all it read of the bad token; an unclosed string or comment would
        // put the rest of the file into one log line.
        constexpr size_t kQuoted = 60;
        if (const size_t read = what.find("last read: '");
            read != std::string::npos && what.size() > read + 12 + kQuoted)
            what = what.substr(0, read + 12 + kQuoted) + "...'";
        const size_t at = what.find("at line");
        const size_t bracket = what.find("] ");
        error = "not valid JSON: " + (at != std::string::npos        ? what.substr(at + 3)
                                      : bracket != std::string::npos ? what.substr(bracket + 2)
                                                                     : what);
        return false;
    }
}

} // namespace engine
