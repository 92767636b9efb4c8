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

} // namespace platform
