/*
 * Reads JSON numbers into float and double through one helper, which tests the kind, then the
 * range in double precision, and assigns only after both pass.
 */
#include "engine/reflect/FiniteNumber.h"

#include "engine/reflect/FieldTraits.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
bool ReadWithin(const nlohmann::json& j, double limit, const char* expected, double& out, std::string& error)
{
    if (!j.is_number()) {
        error = ExpectedGot("a number", j);
        return false;
    }
    const double value = j.get<double>();
    if (!IsFiniteWithin(value, limit)) {
        error = ExpectedGot(expected, j);
        return false;
    }
    out = value;
    return true;
}
} // namespace

bool IsFiniteWithin(double value, double limit)
{
    return std::isfinite(value) && std::fabs(value) <= limit;
}

bool ReadFiniteFloat(const nlohmann::json& j, float& out, std::string& error)
{
    double value = 0.0;
    if (!ReadWithin(j, std::numeric_limits<float>::max(), "a number between -3.4e+38 and 3.4e+38", value, error))
        return false;
    // The limit was applied to the double, so 1e39 has already been refused; converting it
    // unchecked would be undefined behaviour. What reaches this cast can still be rounded to float
    // precision.
    out = static_cast<float>(value);
    return true;
}

bool ReadFiniteDouble(const nlohmann::json& j, double& out, std::string& error)
{
    return ReadWithin(j, std::numeric_limits<double>::max(), "a finite number", out, error);
}

} // namespace engine
