/*
 * Stores a polygon collider's outlines and turns them into convex pieces for the physics engine.
 * The setters only change the stored paths and mark the shape dirty. BuildShapes reads the paths
 * later, adds the offset to each point and hands the pieces to the sink, with a count of those
 * dropped.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include "engine/physics2d/ConvexDecomposition.h"
#include "engine/physics2d/ShapeSink2D.h"
#include "engine/services/Log.h"

namespace engine {

void PolygonCollider2D::SetPathCount(int count)
{
    if (count < 0) {
        Debug::LogWarningf("PolygonCollider2D on '{}': path count {} is negative, using 0", name(), count);
        count = 0;
    }
    mPaths.resize(static_cast<size_t>(count));
    MarkShapeDirty();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const
{
    if (index < 0 || index >= pathCount())
        return {};
    return mPaths[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::span<const Vector2> points)
{
    if (index < 0) {
        Debug::LogErrorf("PolygonCollider2D on '{}': path index {} is negative", name(), index);
        return;
    }
    // Writing past the end grows the list and leaves the paths between empty: with 1 path, index 3
    // makes 4, of which 1 and 2 have no points.
    if (index >= pathCount())
        mPaths.resize(static_cast<size_t>(index) + 1);
    mPaths[static_cast<size_t>(index)].assign(points.begin(), points.end());
    MarkShapeDirty();
}

void PolygonCollider2D::SetPaths(const std::vector<std::vector<Vector2>>& value)
{
    mPaths = value;
    MarkShapeDirty();
}

void PolygonCollider2D::SetPoints(std::span<const Vector2> value)
{
    // Replaces path 0 alone; further paths stay, unlike with SetPaths.
    SetPath(0, value);
}

void PolygonCollider2D::BuildShapes(ShapeSink2D& sink) const
{
    std::vector<Vector2> shifted;
    for (const auto& path : mPaths) {
        shifted.clear();
        for (Vector2 p : path)
            shifted.push_back(p + offset());
        int dropped = 0;
        for (const auto& piece : ConvexDecomposition::Decompose(shifted, &dropped))
            sink.AddPolygon(piece);
        if (dropped > 0)
            sink.ReportDropped(dropped);
    }
}

} // namespace engine
