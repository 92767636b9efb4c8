/*
 * Splits each entry at its first slash, looks up both layer names and turns collisions between the
 * two layers off.
 */
#include "engine/physics2d/LayerCollisionSettings2D.h"

#include "engine/core/LayerMask.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/services/Log.h"

namespace engine {

void LayerCollisionSettings2D::Awake()
{
    for (const std::string& pair : ignore) {
        const size_t slash = pair.find('/');
        // An entry without a slash gets -1 for both layers and so ends in the same error as an
        // unknown name.
        const int a = slash == std::string::npos ? -1 : LayerMask::NameToLayer(pair.substr(0, slash));
        const int b = slash == std::string::npos ? -1 : LayerMask::NameToLayer(pair.substr(slash + 1));
        if (a < 0 || b < 0) {
            Debug::LogErrorf("LayerCollisionSettings2D on '{}': '{}' does not name two layers as A/B", name(), pair);
            continue;
        }
        Physics2D::IgnoreLayerCollision(a, b, true);
    }
}

} // namespace engine
