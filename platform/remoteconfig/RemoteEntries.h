#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The remote-configuration server's answer: {"entries": {"KEY": "text value", ...}}.
struct RemoteEntries
{
    std::map<std::string, std::string> values;
    std::vector<std::string> skipped; // keys whose value was not text, left out
};

// Parses an answer. Null with `error` when the text is not JSON, nests deeper than
// `maxDepth`, or has no "entries" object. Entries that are not text are skipped, by name.
std::optional<RemoteEntries> ParseRemoteEntries(const std::string& body, std::string& error, int maxDepth = 8);

} // namespace platform
