#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

// The one check every number from outside the program passes before it is used: content
// fields, scripts, and values that arrive over the network. A number must be finite and within
// the range of the type that stores it, so no infinity reaches physics and no float or integer
// conversion overflows. False (with `out` untouched) when `j` is not such a number; `error`
// then reads "expected a number between -3.4e+38 and 3.4e+38, got 1e+39", short enough for one log line.
bool ReadFiniteFloat(const nlohmann::json& j, float& out, std::string& error);
bool ReadFiniteDouble(const nlohmann::json& j, double& out, std::string& error);
// The same check on a value already read: finite and at most `limit` in magnitude.
bool IsFiniteWithin(double value, double limit);

} // namespace engine
