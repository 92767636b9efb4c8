/*
 * Flattens a MeshFilter's parts onto world x-y and paints them as lit triangle fans or discs. Each
 * part's sample points pass through the part's placement and the transform, lose their z and are
 * wrapped in a convex hull; evenly scaled spheres skip this and become discs. Render takes these
 * shapes from WorldParts, which rebuilds them only when the transform's stamp or the part list
 * differs from the last build, while WorldOutlines computes hulls afresh each time. Colour comes
 * from sharedMaterial, which is cloned before SetTint first changes it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Divisible by four, so a ring reaches its full radius both ways along its two axes (i = 0, 6, 12,
// 18).
constexpr int RING = 24;

void AddRing(std::vector<Vector3>& out, const Vector3& center, float radius, int axis)
{
    for (int i = 0; i < RING; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / RING;
        const float c = std::cos(a) * radius, s = std::sin(a) * radius;
        const Vector3 offset = axis == 0 ? Vector3{0.0f, c, s} : axis == 1 ? Vector3{c, 0.0f, s} : Vector3{c, s, 0.0f};
        out.push_back(center + offset);
    }
}

// Three perpendicular great circles stand in for the sphere, so the hull stays close to round at
// any rotation.
void AddBall(std::vector<Vector3>& out, const Vector3& center, float radius)
{
    for (int axis = 0; axis < 3; ++axis)
        AddRing(out, center, radius, axis);
}

// Points on the surface of a unit primitive whose projection outlines it.
std::vector<Vector3> OutlinePoints(PrimitiveType kind)
{
    std::vector<Vector3> pts;
    switch (kind) {
    case PrimitiveType::Cube:
        // The low three bits of i pick the signs of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i)
            pts.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
        break;
    case PrimitiveType::Quad:
        pts = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
        break;
    case PrimitiveType::Sphere:
        AddBall(pts, Vector3::zero(), 0.5f);
        break;
    case PrimitiveType::Capsule:
        AddBall(pts, {0.0f, 0.5f, 0.0f}, 0.5f);
        AddBall(pts, {0.0f, -0.5f, 0.0f}, 0.5f);
        break;
    case PrimitiveType::Cylinder:
        AddRing(pts, {0.0f, 1.0f, 0.0f}, 0.5f, 1);
        AddRing(pts, {0.0f, -1.0f, 0.0f}, 0.5f, 1);
        break;
    }
    return pts;
}

// Positive when o, a, b turn left: (0,0), (1,0), (0,1) gives 1. Zero means they lie on one line.
float Cross(Vector2 o, Vector2 a, Vector2 b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; counter-clockwise, no repeated end point.
std::vector<Vector2> ConvexHull(std::vector<Vector2> p)
{
    std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3)
        return p;
    std::vector<Vector2> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // Popping on zero as well drops repeated points and points along a straight edge.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f)
            --k;
        hull[k++] = p[i];
    }
    // `t` keeps the return pass from popping the end of the lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0.0f)
            --k;
        hull[k++] = p[i - 1];
    }
    // The return pass ends on the starting point again, so the last entry goes. Points all on one
    // line leave just two.
    hull.resize(k - 1);
    return hull;
}

Color Shade(const Color& base, float amount)
{
    const float k = 1.0f + amount;
    return {Mathf::Clamp01(base.r * k), Mathf::Clamp01(base.g * k), Mathf::Clamp01(base.b * k), base.a};
}
} // namespace

// Clones on the first call, or starts from a default material when none is set; later calls return
// the same clone until SetMaterial clears the flag.
Material& MeshRenderer::material()
{
    if (!mOwnsMaterial) {
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        sharedMaterial->name += " (Instance)";
        mOwnsMaterial = true;
    }
    return *sharedMaterial;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m)
{
    sharedMaterial = std::move(m);
    mOwnsMaterial = false;
}

Color MeshRenderer::GetTint() const
{
    return sharedMaterial ? sharedMaterial->color : Color::white();
}
void MeshRenderer::SetTint(const Color& color)
{
    material().color = color;
}

namespace {
// A part's outline in world x-y: its surface points through the part's placement and the
// transform, wrapped in their convex hull.
std::vector<Vector2> PartOutline(const Transform& t, const MeshPart& part)
{
    const Quaternion rot = Quaternion::Euler(part.eulerAngles);
    std::vector<Vector2> projected;
    for (const Vector3& p : OutlinePoints(part.kind)) {
        // Size first, then rotation, then offset: another order would skew the part or swing its
        // centre around.
        const Vector3 local = part.center + rot * Vector3::Scale(p, part.size);
        projected.push_back(t.TransformPoint(local));
    }
    return ConvexHull(std::move(projected));
}

bool SameParts(const std::vector<MeshPart>& a, const std::vector<MeshPart>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MeshPart& x, const MeshPart& y) {
        return x.kind == y.kind && x.center == y.center && x.eulerAngles == y.eulerAngles && x.size == y.size;
    });
}

// At the rim the factor runs from 1 - 0.1 + 0.14 = 1.04 facing the light to 0.76 facing away; the
// middle gets 1.12.
constexpr DiscShading kLighting{0.12f, -0.1f, 0.14f, {-0.6f, 0.8f}};
} // namespace

std::vector<std::vector<Vector2>> MeshRenderer::WorldOutlines() const
{
    std::vector<std::vector<Vector2>> outlines;
    const auto* filter = GetComponent<MeshFilter>();
    if (!filter)
        return outlines;
    for (const MeshPart& part : filter->EffectiveParts())
        outlines.push_back(PartOutline(transform(), part));
    return outlines;
}

const std::vector<MeshRenderer::WorldPart>& MeshRenderer::WorldParts()
{
    const auto* filter = GetComponent<MeshFilter>();
    if (!filter) {
        mWorldParts.clear();
        mCached = false;
        return mWorldParts;
    }
    const Transform& t = transform();
    const uint64_t stamp = t.ChangeStamp();
    // `parts` is a public field that can change without touching the transform's stamp, so its
    // values are compared with the last build's.
    std::vector<MeshPart> parts = filter->EffectiveParts();
    if (mCached && stamp == mStampSeen && SameParts(parts, mPartsSeen))
        return mWorldParts;
    mWorldParts.clear();
    const Vector3 scale = t.lossyScale();
    for (const MeshPart& part : parts) {
        WorldPart world;
        const Vector3 size = Vector3::Scale(part.size, scale);
        const float extent = std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
        // Magnitudes are compared, so mirroring is allowed, with a tolerance relative to the
        // largest: 2, 2, 2.0001 still counts as even.
        const bool even = std::fabs(std::fabs(size.x) - extent) <= 1e-4f * extent &&
                          std::fabs(std::fabs(size.y) - extent) <= 1e-4f * extent &&
                          std::fabs(std::fabs(size.z) - extent) <= 1e-4f * extent;
        // Seen down z, an evenly scaled sphere is a circle whatever its rotation.
        if (part.kind == PrimitiveType::Sphere && even) {
            world.disc = true;
            world.center = t.TransformPoint(part.center);
            world.radius = 0.5f * extent;
        } else {
            world.outline = PartOutline(t, part);
        }
        mWorldParts.push_back(std::move(world));
    }
    mPartsSeen = std::move(parts);
    mStampSeen = stamp;
    mCached = true;
    return mWorldParts;
}

void MeshRenderer::Render(const RenderView& view)
{
    if (!sharedMaterial || sharedMaterial->color.a <= 0.0f)
        return;
    const Color base = sharedMaterial->color;
    for (const WorldPart& part : WorldParts()) {
        if (part.disc) {
            view.painter.DrawShadedDisc(view.ToScreen(part.center), part.radius * view.pixelsPerUnit, base, kLighting);
            continue;
        }
        const std::vector<Vector2>& outline = part.outline;
        // A quad seen edge-on collapses to two points and has no area to fill.
        if (outline.size() < 3)
            continue;
        mVertices.clear();
        Vector2 centroid;
        // The mean of a convex outline's corners lies inside it, so the fan's triangles do not
        // overlap and translucent colours blend once.
        for (Vector2 p : outline)
            centroid += view.ToScreen(p);
        centroid = centroid / static_cast<float>(outline.size());
        // A fan from the centre: the rim darkens away from the light, the middle glows a little.
        mVertices.push_back({centroid, Shade(base, kLighting.centre), {}});
        for (Vector2 p : outline) {
            const Vector2 s = view.ToScreen(p);
            const float facing = Vector2::Dot((s - centroid).normalized(), kLighting.towards);
            mVertices.push_back({s, Shade(base, kLighting.rim + kLighting.light * facing), {}});
        }
        mIndices.clear();
        const int n = static_cast<int>(outline.size());
        for (int i = 0; i < n; ++i)
            mIndices.insert(mIndices.end(), {0, 1 + i, 1 + (i + 1) % n});
        view.painter.DrawTriangles(mVertices, mIndices);
    }
}

} // namespace engine
