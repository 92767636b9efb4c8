/*
 * Keeps the collision shape of a growing stroke in step with its points. Choose runs once per
 * drawing and leaves one kind of collider; Grow then replaces that collider's whole point list
 * after an added point. Both branch on the same edge flag, so it must not change between the two
 * calls.
 */
#include "game/core/drawing/StrokeCollider.h"

#include "engine/core/ObjectApi.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

void StrokeCollider::Choose(Ref<EdgeCollider2D>& edgeCollider, Ref<PolygonCollider2D>& polygon,
                            const std::vector<Vector2>& points) const
{
    if (edge) {
        // Clearing the reference along with the component keeps the caller from handing a removed
        // collider to Grow.
        Destroy(polygon.Get());
        polygon = nullptr;
        if (edgeCollider)
            edgeCollider->SetPoints(points);
    } else {
        Destroy(edgeCollider.Get());
        edgeCollider = nullptr;
        if (polygon)
            polygon->SetPoints(points);
    }
}

void StrokeCollider::Grow(EdgeCollider2D* edgeCollider, PolygonCollider2D* polygon, std::vector<Vector2>& centre,
                          std::vector<Vector2>& outline, StrokeOutline& shape, const PhysicsMaterial2D& material) const
{
    if (edge) {
        if (centre.size() > 2 && edgeCollider)
            edgeCollider->SetPoints(centre);
        if (edgeCollider)
            edgeCollider->SetSharedMaterial(material);
        return;
    }
    // Build appends, so the previous outline has to go first. On this path centre must hold at
    // least one point, because back() needs one.
    outline.clear();
    // The newest point paired with its own duplicate gives the outline a square end.
    centre.push_back(centre.back());
    // Build emits no vertices for the last point it gets, so without the duplicate the outline
    // would stop one point short.
    shape.Build(centre, false, outline);
    centre.pop_back();
    if (polygon) {
        polygon->SetPoints(outline);
        polygon->SetSharedMaterial(material);
    }
}

void StyleStrokeLine(LineRenderer& line, Color color, float widthStart, float widthEnd)
{
    line.startColor = line.endColor = color;
    line.startWidth = widthStart;
    line.endWidth = widthEnd;
}
