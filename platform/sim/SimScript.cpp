/*
 * Checks single members of a simulation script, leaving `out` untouched when the member is absent
 * or wrong. An absent member counts as success, so the caller's default stands.
 */
#include "platform/sim/SimScript.h"

#include <algorithm>

namespace platform {

bool ReadChoice(const nlohmann::json& j, const char* member, const std::vector<std::string>& names, std::string& out,
                std::string& error)
{
    if (!j.contains(member))
        return true;
    const auto& v = j[member];
    if (v.is_string() && std::find(names.begin(), names.end(), v.get<std::string>()) != names.end()) {
        out = v.get<std::string>();
        return true;
    }
    // With names "ok" and "fail" the message ends in "must be one of: ok fail".
    error = std::string("\"") + member + "\" must be one of:";
    for (const auto& n : names)
        error += " " + n;
    return false;
}

bool ReadSeconds(const nlohmann::json& j, const char* member, double& out, std::string& error)
{
    if (!j.contains(member))
        return true;
    const auto& v = j[member];
    // Written as a negated comparison so that NaN is refused along with negative numbers.
    if (!v.is_number() || !(v.get<double>() >= 0.0)) {
        error = std::string("\"") + member + "\" must be seconds, zero or more";
        return false;
    }
    out = v.get<double>();
    return true;
}

} // namespace platform
