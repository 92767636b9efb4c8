#pragma once

#include <string>
#include <vector>

namespace engine {

// One problem found while loading content. Printed as
//   Level/Level 12: Root/Enemy (3): components[1] EnemyView.speed: expected a number, got "fast"
// (file, object path, place within the object, what is wrong); empty parts are left out.
struct ContentError
{
    std::string file;   // resource path of the file, "Level/Level 12"
    std::string object; // names from the root, "Root/Enemy (3)"
    std::string where;  // "components[1] EnemyView.speed"
    std::string message;

    std::string ToString() const;
};

// The problems of one load, in the order found.
using ContentErrors = std::vector<ContentError>;

// Logs each error as an error line.
void LogContentErrors(const ContentErrors& errors);

} // namespace engine
