#pragma once

#include <string>

namespace engine {

// A loaded scene, as the game sees it: a value naming one load of a scene.
struct Scene
{
    int handle = 0;
    std::string name;
    int buildIndex = -1;

    bool IsValid() const { return handle != 0; }
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

enum class LoadSceneMode { Single, Additive };

} // namespace engine
