/*
 * Turns raw point paths into the strokes the search plays, and makes altered copies of them. Arc
 * and SmoothPath give plain point lists, which MakeStroke clamps, resamples and rounds; Jitter and
 * Shifted work on finished strokes. Resampling goes by arc length, so the spacing does not depend
 * on how densely the input was drawn.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace solver {

namespace {

double Distance(Point a, Point b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

double Round(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// The point at arc length `at` along the path.
Point At(const std::vector<Point>& path, double at)
{
    // `at` is cut by each segment passed, so it counts from the current segment's start. A
    // zero-length segment is passed over, as it would divide by zero. The path must hold at least
    // one point, which is also the answer when rounding leaves a remainder past the end.
    for (size_t i = 1; i < path.size(); ++i) {
        const double step = Distance(path[i - 1], path[i]);
        if (at <= step && step > 0.0) {
            const double f = at / step;
            return {path[i - 1].x + (path[i].x - path[i - 1].x) * f, path[i - 1].y + (path[i].y - path[i - 1].y) * f};
        }
        at -= step;
    }
    return path.back();
}

double PathLength(const std::vector<Point>& path)
{
    double length = 0.0;
    for (size_t i = 1; i < path.size(); ++i)
        length += Distance(path[i - 1], path[i]);
    return length;
}

std::vector<Point> Resample(const std::vector<Point>& path, int count)
{
    std::vector<Point> out;
    const double length = PathLength(path);
    // A count of 1 divides by 1 instead of 0 and gives the start point alone.
    for (int i = 0; i < count; ++i)
        out.push_back(At(path, length * i / std::max(count - 1, 1)));
    return out;
}

} // namespace

Stroke MakeStroke(const std::vector<Point>& path, const PlayArea& area, const StrokeRules& rules)
{
    std::vector<Point> inside;
    for (const Point& p : path)
        inside.push_back(area.Clamp(p));
    Stroke stroke;
    if (inside.empty())
        return stroke;
    const double length = PathLength(inside);
    // Rounding up keeps the spacing at or under the rule: length 1.0 at 0.25 gives 4 pieces and 5
    // points. A path of no length still gets two points.
    const int count = std::max(2, static_cast<int>(std::ceil(length / rules.pointSpacing)) + 1);
    for (const Point& p : Resample(inside, count))
        stroke.points.push_back({Round(p.x), Round(p.y)});
    // A length of 2 takes 0.5 s; under 1.2 the floor of 0.3 holds, over 4 the cap of 1.0.
    stroke.duration = Round(std::clamp(0.25 * length, 0.3, 1.0));
    return stroke;
}

Stroke Jitter(const Stroke& stroke, double amount, const PlayArea& area, std::mt19937& random)
{
    std::uniform_real_distribution<double> offset(-amount, amount);
    Stroke out = stroke;
    for (Point& p : out.points) {
        // Braces evaluate left to right, so x draws before y and the same generator state repeats
        // the same copy.
        const Point moved = area.Clamp({p.x + offset(random), p.y + offset(random)});
        p = {Round(moved.x), Round(moved.y)};
    }
    return out;
}

Stroke Shifted(const Stroke& stroke, Point by)
{
    Stroke out = stroke;
    for (Point& p : out.points)
        p = {Round(p.x + by.x), Round(p.y + by.y)};
    return out;
}

std::vector<Point> ControlPoints(const Stroke& stroke, int count)
{
    return Resample(stroke.points, count);
}

std::vector<Point> Arc(Point centre, double radius, double from, double to, int steps)
{
    constexpr double degree = std::numbers::pi / 180.0;
    std::vector<Point> path;
    for (int i = 0; i <= steps; ++i) {
        // Both ends are included, so there are `steps` + 1 points; `steps` must be at least 1 for
        // the division.
        const double a = (from + (to - from) * i / steps) * degree;
        path.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
    }
    return path;
}

std::vector<Point> SmoothPath(const std::vector<Point>& c, int perSegment)
{
    if (c.size() < 3)
        return c;
    std::vector<Point> out;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        // The end points stand in for the neighbours they lack, so the curve starts and ends on
        // the outer controls.
        const Point p0 = c[i == 0 ? 0 : i - 1];
        const Point p1 = c[i];
        const Point p2 = c[i + 1];
        const Point p3 = c[std::min(i + 2, c.size() - 1)];
        // t stops short of 1 because the next segment starts there: 3 controls at 6 a segment give
        // 12 points plus the last one.
        for (int s = 0; s < perSegment; ++s) {
            const double t = static_cast<double>(s) / perSegment;
            const double t2 = t * t;
            const double t3 = t2 * t;
            auto blend = [&](double a, double b, double cc, double d) {
                return 0.5 *
                       (2 * b + (-a + cc) * t + (2 * a - 5 * b + 4 * cc - d) * t2 + (-a + 3 * b - 3 * cc + d) * t3);
            };
            out.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    out.push_back(c.back());
    return out;
}

} // namespace solver
