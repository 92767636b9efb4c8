#pragma once

#include "game/core/drawing/StrokeOutline.h"

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/PhysicsMaterial2D.h"

#include <vector>

namespace engine {
class EdgeCollider2D;
class LineRenderer;
class PolygonCollider2D;
} // namespace engine

// The collider of a drawing object while its stroke grows: either an edge collider along the
// stroke's centre line (edge) or a polygon collider around its outline.
struct StrokeCollider
{
    bool edge = false;

    // A new drawing keeps only the chosen collider (the other is removed) and gives it `points`.
    void Choose(engine::Ref<engine::EdgeCollider2D>& edgeCollider, engine::Ref<engine::PolygonCollider2D>& polygon,
                const std::vector<engine::Vector2>& points) const;
    // The centre line gained a point: the edge collider takes the line once it has three points;
    // the polygon collider takes the outline rebuilt with a square end at the newest point.
    void Grow(engine::EdgeCollider2D* edgeCollider, engine::PolygonCollider2D* polygon,
              std::vector<engine::Vector2>& centre, std::vector<engine::Vector2>& outline, StrokeOutline& shape,
              const engine::PhysicsMaterial2D& material) const;
};

// The look every drawing's polyline gets: one colour from start to end and the two widths.
void StyleStrokeLine(engine::LineRenderer& line, engine::Color color, float widthStart, float widthEnd);
