/*
 * Hands out the part list by value, never empty, for renderers to transform.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

std::vector<MeshPart> MeshFilter::EffectiveParts() const
{
    if (!parts.empty())
        return parts;
    MeshPart single;
    single.kind = primitive;
    return {single};
}

} // namespace engine
