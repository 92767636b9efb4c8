/*
 * Splits a polygon outline into convex pieces with a limited number of vertices. Decompose cleans
 * the outline into a counter-clockwise ring, EarClip cuts that into triangles, Merge joins
 * neighbours while the result stays convex and small enough, and ValidPiece rebuilds each piece as
 * a hull or rejects it. The steps between cleaning and validation work on indices into the cleaned
 * points and rely on their counter-clockwise order. Pieces that fail validation are left out and
 * counted.
 */
#include "engine/physics2d/ConvexDecomposition.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace engine {

namespace {

// Compared with cross products, which are twice a triangle's area, so the limit applies to the
// doubled area.
constexpr float kCollinearArea = 1e-7f;

// Positive when o, a, b turn left: (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a vertex touching an
// ear's border blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c)
{
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Needs at least three points, which Decompose checks first. A ring of n points gives n - 2
// triangles: each pass that clips removes one vertex, and the last three form the final triangle.
std::vector<std::vector<int>> EarClip(const std::vector<Vector2>& pts)
{
    std::vector<std::vector<int>> triangles;
    const size_t n = pts.size();
    // A doubly linked ring; only reflex vertices can lie inside an ear, so only they are tested.
    std::vector<int> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = static_cast<int>((i + n - 1) % n);
        next[i] = static_cast<int>((i + 1) % n);
    }
    std::vector<char> reflex(n, 0);
    auto classify = [&](int v) {
        // Nearly straight corners count as reflex too, so they are not taken as flat ears.
        reflex[static_cast<size_t>(v)] = Cross(pts[static_cast<size_t>(prev[v])], pts[static_cast<size_t>(v)],
                                               pts[static_cast<size_t>(next[v])]) <= kCollinearArea;
    };
    // Reflex vertices sorted by x: an ear test only looks at those within the ear's x range.
    // Clipping ears of a simple outline only ever makes vertices convex; the rare vertex that
    // turns reflex (crossing outlines) goes to a short list that is scanned whole.
    std::vector<int> sortedReflex, lateReflex;
    for (size_t i = 0; i < n; ++i) {
        classify(static_cast<int>(i));
        if (reflex[i])
            sortedReflex.push_back(static_cast<int>(i));
    }
    std::sort(sortedReflex.begin(), sortedReflex.end(),
              [&](int a, int b) { return pts[static_cast<size_t>(a)].x < pts[static_cast<size_t>(b)].x; });
    std::vector<char> removed(n, 0);
    auto isEar = [&](int b) {
        const int a = prev[b], c = next[b];
        if (reflex[static_cast<size_t>(b)])
            return false;
        const Vector2 pa = pts[static_cast<size_t>(a)], pb = pts[static_cast<size_t>(b)],
                      pc = pts[static_cast<size_t>(c)];
        // sortedReflex is never shrunk, so entries that were clipped or have turned convex are
        // filtered out here.
        auto blocks = [&](int v) {
            return !removed[static_cast<size_t>(v)] && reflex[static_cast<size_t>(v)] && v != a && v != b && v != c &&
                   InTriangle(pts[static_cast<size_t>(v)], pa, pb, pc);
        };
        const float minX = std::min({pa.x, pb.x, pc.x}), maxX = std::max({pa.x, pb.x, pc.x});
        auto it = std::lower_bound(sortedReflex.begin(), sortedReflex.end(), minX,
                                   [&](int v, float x) { return pts[static_cast<size_t>(v)].x < x; });
        for (; it != sortedReflex.end() && pts[static_cast<size_t>(*it)].x <= maxX; ++it)
            if (blocks(*it))
                return false;
        return std::none_of(lateReflex.begin(), lateReflex.end(), blocks);
    };
    size_t remaining = n;
    int current = 0;
    size_t failures = 0;
    while (remaining > 3) {
        // A crossing outline can run out of ears; clipping anyway keeps the loop finite and the
        // bad triangle is dropped by validation.
        if (isEar(current) || failures > remaining) {
            const int a = prev[current], c = next[current];
            triangles.push_back({a, current, c});
            removed[static_cast<size_t>(current)] = 1;
            next[a] = c;
            prev[c] = a;
            --remaining;
            // Clipping gives only these two vertices a new neighbour, so no other vertex can
            // change its class.
            for (int v : {a, c}) {
                const bool was = reflex[static_cast<size_t>(v)];
                classify(v);
                if (!was && reflex[static_cast<size_t>(v)])
                    lateReflex.push_back(v);
            }
            current = a;
            failures = 0;
        } else {
            current = next[current];
            // Once this exceeds remaining, a whole lap has found no ear and the next vertex is
            // clipped regardless.
            ++failures;
        }
    }
    triangles.push_back({prev[current], current, next[current]});
    return triangles;
}

// Expects counter-clockwise order. Straight corners pass, as do dents within the tolerance, so a
// merged piece may still hold collinear points until ValidPiece drops them.
bool IsConvex(const std::vector<int>& poly, const std::vector<Vector2>& pts)
{
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(pts[poly[i]], pts[poly[(i + 1) % n]], pts[poly[(i + 2) % n]]) < -kCollinearArea)
            return false;
    return true;
}

// The key is directed. Counter-clockwise neighbours run along their shared edge in opposite
// directions, so looking up b->a finds the piece across a->b.
uint64_t EdgeKey(int a, int b)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Joins piece `j` into piece `i` across the edge a->b of i (b->a of j).
std::vector<int> Join(const std::vector<int>& pi, const std::vector<int>& pj, int a, int b)
{
    std::vector<int> out;
    auto at = [](const std::vector<int>& p, int v) {
        return static_cast<size_t>(std::find(p.begin(), p.end(), v) - p.begin());
    };
    // Takes all of pi from b round to a, then the vertices of pj strictly between a and b. Joining
    // {0,1,2} and {0,2,3} with a = 2 and b = 0 gives 0, 1, 2 and then 3.
    const size_t bi = at(pi, b);
    for (size_t k = 0; k < pi.size(); ++k) {
        int v = pi[(bi + k) % pi.size()];
        out.push_back(v);
        if (v == a)
            break;
    }
    const size_t aj = at(pj, a);
    for (size_t k = 1; k < pj.size(); ++k) {
        int v = pj[(aj + k) % pj.size()];
        if (v == b)
            break;
        out.push_back(v);
    }
    return out;
}

// Greedy merge of neighbouring triangles into convex pieces (Hertel-Mehlhorn style).
std::vector<std::vector<int>> Merge(std::vector<std::vector<int>> pieces, const std::vector<Vector2>& pts)
{
    std::unordered_map<uint64_t, int> owner;
    std::vector<bool> alive(pieces.size(), true);
    // Claiming again after a join points the edges taken over from the absorbed piece at the
    // surviving index.
    auto claim = [&](int index) {
        const auto& p = pieces[static_cast<size_t>(index)];
        for (size_t k = 0; k < p.size(); ++k)
            owner[EdgeKey(p[k], p[(k + 1) % p.size()])] = index;
    };
    for (size_t i = 0; i < pieces.size(); ++i)
        claim(static_cast<int>(i));
    for (size_t i = 0; i < pieces.size(); ++i) {
        bool merged = true;
        while (merged && alive[i]) {
            merged = false;
            // Refers to pieces[i], which a merge replaces. The merged flag then ends this walk,
            // and the outer loop starts again at the first edge of the larger piece.
            const auto& p = pieces[i];
            for (size_t k = 0; k < p.size() && !merged; ++k) {
                const int a = p[k], b = p[(k + 1) % p.size()];
                auto it = owner.find(EdgeKey(b, a));
                if (it == owner.end() || it->second == static_cast<int>(i) || !alive[static_cast<size_t>(it->second)])
                    continue;
                const size_t j = static_cast<size_t>(it->second);
                std::vector<int> joined = Join(pieces[i], pieces[j], a, b);
                if (joined.size() > static_cast<size_t>(ConvexDecomposition::kMaxVertices) || !IsConvex(joined, pts))
                    continue;
                alive[j] = false;
                pieces[i] = std::move(joined);
                claim(static_cast<int>(i));
                merged = true;
            }
        }
    }
    std::vector<std::vector<int>> out;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (alive[i])
            out.push_back(std::move(pieces[i]));
    return out;
}

} // namespace

// Shoelace sum, positive for counter-clockwise order and 0 for an empty polygon. It adds up in
// double because the products nearly cancel for small shapes far from the origin.
float ConvexDecomposition::SignedArea(std::span<const Vector2> polygon)
{
    double area = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(area * 0.5);
}

// Returns either nothing or at least three points in counter-clockwise order. Points that aren't
// finite are skipped rather than failing the outline.
std::vector<Vector2> ConvexDecomposition::CleanOutline(std::span<const Vector2> outline)
{
    std::vector<Vector2> pts;
    for (Vector2 p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        if (pts.empty() || Vector2::Distance(pts.back(), p) > kWeldDistance)
            pts.push_back(p);
    }
    // The outline is closed, so a last point that repeats the first is welded as well.
    while (pts.size() > 1 && Vector2::Distance(pts.front(), pts.back()) <= kWeldDistance)
        pts.pop_back();
    bool changed = true;
    // Removing a point can flatten its neighbours' corners, and the index steps past the point
    // that slides into the gap, so passes repeat until one removes nothing.
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const size_t n = pts.size();
            const Vector2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            if (std::fabs(Cross(a, b, c)) <= kCollinearArea) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    if (pts.size() < 3)
        return {};
    if (SignedArea(pts) < 0.0f)
        std::reverse(pts.begin(), pts.end());
    return pts;
}

std::vector<std::vector<Vector2>> ConvexDecomposition::Decompose(std::span<const Vector2> outline, int* dropped)
{
    const std::vector<Vector2> pts = CleanOutline(outline);
    std::vector<std::vector<Vector2>> out;
    int lost = 0;
    if (pts.size() < 3) {
        // An outline that had points but cleaned away to nothing counts as one dropped piece; an
        // empty one counts as none.
        if (dropped)
            *dropped = outline.empty() ? 0 : 1;
        return out;
    }
    for (const auto& piece : Merge(EarClip(pts), pts)) {
        std::vector<Vector2> points;
        for (int v : piece)
            points.push_back(pts[static_cast<size_t>(v)]);
        if (auto valid = ValidPiece(points); !valid.empty())
            out.push_back(std::move(valid));
        else
            ++lost;
    }
    if (dropped)
        *dropped = lost;
    return out;
}

// Unlike CleanOutline, rejects the whole piece for a single point that isn't finite. Input order
// doesn't matter, because the points are sorted and the hull is built anew.
std::vector<Vector2> ConvexDecomposition::ValidPiece(std::span<const Vector2> points)
{
    std::vector<Vector2> pts;
    for (Vector2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return {};
        bool welded =
            std::any_of(pts.begin(), pts.end(), [&](Vector2 q) { return Vector2::Distance(p, q) <= kWeldDistance; });
        if (!welded)
            pts.push_back(p);
    }
    if (pts.size() < 3)
        return {};
    // Andrew's monotone chain; strict turns only, so collinear points drop out.
    std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= kCollinearArea)
            --k;
        hull[k++] = pts[i];
    }
    // Builds the upper chain from right to left. The lower bound on k keeps the rightmost point,
    // where the finished lower chain ends, from being popped.
    for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= kCollinearArea)
            --k;
        hull[k++] = pts[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry is cut off.
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3 || hull.size() > static_cast<size_t>(kMaxVertices) || SignedArea(hull) < kMinArea)
        return {};
    return hull;
}

} // namespace engine
