#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {

// A scripted answer list of a simulated service: the n-th call takes entry n, the last entry
// repeats once the list is used up, and an empty list answers with `fallback`.
template <typename T> class SimScript
{
public:
    std::vector<T> entries;
    T fallback{};

    const T& Next()
    {
        if (entries.empty())
            return fallback;
        const size_t i = mCalls < entries.size() ? mCalls : entries.size() - 1;
        ++mCalls;
        return entries[i];
    }
    size_t Calls() const { return mCalls; }

private:
    size_t mCalls = 0;
};

// Reads a member that must be one of `names`; false with `error` naming the member otherwise.
bool ReadChoice(const nlohmann::json& j, const char* member, const std::vector<std::string>& names, std::string& out,
                std::string& error);
// Reads a member that must be a number of seconds, zero or more.
bool ReadSeconds(const nlohmann::json& j, const char* member, double& out, std::string& error);

// Reads a member that is one entry or a list of them into `out`, each through `read(json, entry,
// error)`; false with `error` naming the entry otherwise. An absent member leaves `out` alone.
template <typename T, typename F>
bool ReadList(const nlohmann::json& j, const char* member, SimScript<T>& out, F read, std::string& error)
{
    if (!j.contains(member))
        return true;
    const auto& list = j[member].is_array() ? j[member] : nlohmann::json::array({j[member]});
    for (size_t i = 0; i < list.size(); ++i) {
        T entry{};
        if (!read(list[i], entry, error)) {
            error = std::string(member) + "[" + std::to_string(i) + "]: " + error;
            return false;
        }
        out.entries.push_back(entry);
    }
    return true;
}

} // namespace platform
