#pragma once

#include <string>
#include <string_view>

// The only reader of remote-configuration values. The remote-configuration service stores each
// fetched value in the preference store under its own key; until that service exists these
// read whatever is stored there: text as is, ints, and booleans as the ints 1 and 0.
class QV_Data
{
public:
    // The stored text, or "" when the key is missing or holds another type.
    static std::string GetStringData(std::string_view key);
    // The stored int, or 0.
    static int GetIntData(std::string_view key);
    // True when the stored int is not 0; false when missing.
    static bool GetBoolData(std::string_view key);
};
