#pragma once

#include <cstdint>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// A registered enum: the names content files use for its values.
struct EnumInfo
{
    std::string name;
    std::type_index type = typeid(void);
    std::vector<std::pair<std::string, int64_t>> values;

    const std::string* NameOf(int64_t value) const;
    const int64_t* ValueOf(std::string_view valueName) const;
    // "Dynamic, Kinematic, Static": for error messages.
    std::string JoinedNames() const;
};

} // namespace engine
