/*
 * Turns the server's JSON answer into a map of text values, refusing a bad body through `error`
 * rather than an exception. The body passes a nesting check on the raw text, then the parse, then
 * the shape check, and the first to fail ends the work.
 */
#include "platform/remoteconfig/RemoteEntries.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// The deepest nesting of arrays and objects, outside strings; counted before parsing so a hostile
// body cannot drive the parser's recursion.
int NestingDepth(const std::string& text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in "a\"{" does not end the string and its
            // brace is not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // {"entries": {"A": "x"}} reaches 2; exactly `maxDepth` is still accepted.
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

std::optional<RemoteEntries> ParseRemoteEntries(const std::string& body, std::string& error, int maxDepth)
{
    if (NestingDepth(body) > maxDepth) {
        error = "nested deeper than " + std::to_string(maxDepth);
        return std::nullopt;
    }
    // With exceptions off, bad text yields a discarded value, which has to be checked before use.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!json.is_object() || !json.contains("entries") || !json["entries"].is_object()) {
        error = "no \"entries\" object";
        return std::nullopt;
    }
    RemoteEntries out;
    for (const auto& [key, value] : json["entries"].items()) {
        if (value.is_string())
            out.values[key] = value.get<std::string>();
        else
            out.skipped.push_back(key);
    }
    return out;
}

} // namespace platform
