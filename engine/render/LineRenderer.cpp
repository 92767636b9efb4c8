/*
 * Turns a list of positions into one triangle mesh in screen pixels and hands it to the view's
 * painter. Render projects the points, drops those that nearly coincide, measures the length along
 * the line for width and colour, then emits a quad per segment and a rounded wedge at each turn
 * between segments. The position setters only edit mPositions, which Render reads afresh on each
 * call.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Collects vertices and indices for a single draw call. Add returns the new vertex's index, which
// Quad and RoundJoin use to form triangles.
struct StripBuilder
{
    std::vector<PaintVertex> vertices;
    std::vector<int> indices;

    int Add(Vector2 p, const Color& c)
    {
        vertices.push_back({p, c, {}});
        return static_cast<int>(vertices.size()) - 1;
    }
    // The corners must be given in order around the outline, since the quad is split along its a-c
    // diagonal.
    void Quad(int a, int b, int c, int d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }

    // Fills the wedge between two segment ends on the outer side of a turn at `center`.
    void RoundJoin(Vector2 center, Vector2 fromNormal, Vector2 toNormal, float halfWidth, const Color& color)
    {
        float a0 = std::atan2(fromNormal.y, fromNormal.x);
        float a1 = std::atan2(toNormal.y, toNormal.x);
        float sweep = a1 - a0;
        // Brings the sweep within half a turn so the fan takes the short way: from 170 to -170
        // degrees is -340, which becomes +20.
        while (sweep > Mathf::PI)
            sweep -= 2.0f * Mathf::PI;
        while (sweep < -Mathf::PI)
            sweep += 2.0f * Mathf::PI;
        // One step covers at most 22.5 degrees, so a right-angle turn takes 4 triangles; a zero
        // sweep still takes one.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (Mathf::PI / 8.0f))));
        const int hub = Add(center, color);
        int prev = Add(center + Vector2{std::cos(a0), std::sin(a0)} * halfWidth, color);
        for (int i = 1; i <= steps; ++i) {
            const float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(steps);
            const int next = Add(center + Vector2{std::cos(a), std::sin(a)} * halfWidth, color);
            indices.insert(indices.end(), {hub, prev, next});
            prev = next;
        }
    }
};

// A quarter turn counterclockwise with y up: (1, 0) becomes (0, 1), the left side of the
// direction.
Vector2 Perpendicular(Vector2 d)
{
    return {-d.y, d.x};
}
// Positive when b points to the left of a, which Render uses to tell the outer side of a turn.
float Cross(Vector2 a, Vector2 b)
{
    return a.x * b.y - a.y * b.x;
}
} // namespace

void LineRenderer::SetPositionCount(int count)
{
    if (count < 0) {
        Debug::LogErrorf("LineRenderer '{}': negative position count {}", name(), count);
        count = 0;
    }
    // Keeps the positions that still fit; a negative count ends up emptying the line.
    mPositions.resize(static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int index, const Vector3& position)
{
    if (index < 0 || index >= positionCount()) {
        Debug::LogErrorf("LineRenderer '{}': SetPosition index {} out of range (count {})", name(), index,
                         positionCount());
        return;
    }
    mPositions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= positionCount()) {
        Debug::LogErrorf("LineRenderer '{}': GetPosition index {} out of range (count {})", name(), index,
                         positionCount());
        return Vector3::zero();
    }
    return mPositions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions)
{
    mPositions.assign(positions.begin(), positions.end());
}

void LineRenderer::Render(const RenderView& view)
{
    std::vector<Vector2> points;
    points.reserve(mPositions.size() + 1);
    for (const Vector3& p : mPositions) {
        const Vector2 s = view.ToScreen(useWorldSpace ? p : transform().TransformPoint(p));
        // The limit is a squared distance, so points within 0.01 pixel of the last kept one are
        // dropped; too short a segment has no usable direction.
        if (points.empty() || (s - points.back()).sqrMagnitude() > 1e-4f)
            points.push_back(s);
    }
    if (loop && points.size() > 2)
        points.push_back(points.front());
    if (points.size() < 2)
        return;

    std::vector<float> along(points.size(), 0.0f);
    // Length up to each point: segments of 30 and 10 pixels put the middle point at 30 / 40 = 0.75
    // of the way from start to end values.
    for (size_t i = 1; i < points.size(); ++i)
        along[i] = along[i - 1] + Vector2::Distance(points[i - 1], points[i]);
    const float total = std::max(along.back(), 1e-6f);
    auto halfWidthAt = [&](size_t i) {
        // Converts world width to half a width in pixels: 0.2 units at 50 pixels per unit gives 5.
        return 0.5f * view.pixelsPerUnit * Mathf::Lerp(startWidth, endWidth, along[i] / total);
    };
    auto colorAt = [&](size_t i) { return Color::Lerp(startColor, endColor, along[i] / total); };

    StripBuilder strip;
    Vector2 prevDir;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2 dir = (points[i + 1] - points[i]).normalized();
        const Vector2 n = Perpendicular(dir);
        const float w0 = halfWidthAt(i), w1 = halfWidthAt(i + 1);
        if (i > 0) {
            const Vector2 prevNormal = Perpendicular(prevDir);
            // A left turn opens a gap on the right, and the other way round.
            if (Cross(prevDir, dir) > 0.0f)
                strip.RoundJoin(points[i], prevNormal * -1.0f, n * -1.0f, w0, colorAt(i));
            else
                strip.RoundJoin(points[i], prevNormal, n, w0, colorAt(i));
        }
        // Left and right of the start, then right and left of the end: the outline order Quad
        // needs.
        const int a = strip.Add(points[i] + n * w0, colorAt(i));
        const int b = strip.Add(points[i] - n * w0, colorAt(i));
        const int c = strip.Add(points[i + 1] - n * w1, colorAt(i + 1));
        const int d = strip.Add(points[i + 1] + n * w1, colorAt(i + 1));
        strip.Quad(a, b, c, d);
        prevDir = dir;
    }
    view.painter.DrawTriangles(strip.vertices, strip.indices);
}

} // namespace engine
