#pragma once

#include <string>

namespace engine {

// Base of everything Resources loads by path besides templates: configuration assets,
// sounds, pictures, materials. `path` is the resource path it was loaded from
// ("Sounds/Draw"), `name` its last segment ("Draw").
class Asset
{
public:
    virtual ~Asset() = default;

    std::string name;
    std::string path;
};

} // namespace engine
