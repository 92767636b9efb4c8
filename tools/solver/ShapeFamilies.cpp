/*
 * Builds a fixed list of candidate strokes from simple shapes. Most families put their shapes at
 * the centre of each grid cell; the long bars sit in the middle of the area, one set per row. Each
 * path is made into a stroke and kept only when the rules allow it. Nothing here is random, so the
 * order of the loops is the order of the list.
 */
#include "ShapeFamilies.h"

#include "Geometry.h"

#include <cmath>
#include <numbers>

namespace solver {

namespace {

using Path = std::vector<Point>;

constexpr double kDegree = std::numbers::pi / 180.0;

// A straight bar of `length` through `centre`, turned by `degrees`.
Path Bar(Point centre, double length, double degrees)
{
    const double dx = std::cos(degrees * kDegree) * length / 2;
    const double dy = std::sin(degrees * kDegree) * length / 2;
    return {{centre.x - dx, centre.y - dy}, {centre.x + dx, centre.y + dy}};
}

// A horizontal bar with its end bent down by `leg`, on the left (side -1) or the right (+1).
Path Hook(Point centre, double length, int side)
{
    const double half = length / 2;
    const double leg = 0.8;
    if (side < 0)
        return {{centre.x - half, centre.y - leg}, {centre.x - half, centre.y}, {centre.x + half, centre.y}};
    return {{centre.x - half, centre.y}, {centre.x + half, centre.y}, {centre.x + half, centre.y - leg}};
}

// A bar tilted by `degrees` with a small loop of ink at one end, which tips it over.
Path Lever(Point centre, double length, double degrees, int side)
{
    // The bar's last point must be the weighted end, since the loop is appended there; for the
    // left side the two points are swapped. The loop's centre lies one radius (0.3) below that
    // end, so an arc starting at 90 degrees begins on it and the ink stays joined.
    Path path = Bar(centre, length, degrees);
    const Point end = side < 0 ? path.front() : path.back();
    if (side < 0)
        std::swap(path.front(), path.back());
    Path loop = Arc({end.x, end.y - 0.3}, 0.3, 90, 90 + 360, 16);
    path.insert(path.end(), loop.begin(), loop.end());
    return path;
}

} // namespace

std::vector<Candidate> ShapeFamilies(const PlayArea& area, const StrokeRules& rules, const FamilyGrid& grid)
{
    // The 0.5 takes the middle of a cell: from -3.8 to 3.8 with 7 columns, the first x is about
    // -3.26 and column 3 falls on 0.
    std::vector<Point> places;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c)
            places.push_back({area.minX + (area.maxX - area.minX) * (c + 0.5) / grid.columns,
                              area.minY + (area.maxY - area.minY) * (r + 0.5) / grid.rows});
    std::vector<Candidate> out;
    auto add = [&](const char* family, const Path& path) {
        Stroke stroke = MakeStroke(path, area, rules);
        if (rules.Allows(stroke))
            out.push_back({family, std::move(stroke)});
    };
    for (const Point& p : places)
        add("drop", Bar(p, 0.6, 0));
    for (const Point& p : places)
        for (double length : {1.5, 3.0})
            for (double angle : {-40.0, -20.0, 20.0, 40.0})
                add("ramp", Bar(p, length, angle));
    for (const Point& p : places)
        for (int side : {-1, 1})
            add("hook", Hook(p, 2.0, side));
    for (const Point& p : places)
        for (double width : {1.2, 2.4})
            add("cup", Arc(p, width / 2, 180, 360, 16));
    // The angle's sign follows the side, so the loop sits on the raised end either way.
    for (const Point& p : places)
        for (int side : {-1, 1})
            add("lever", Lever(p, 3.0, side * 10.0, side));
    const double middle = (area.minX + area.maxX) / 2;
    for (int r = 0; r < grid.rows; ++r) {
        const double y = area.minY + (area.maxY - area.minY) * (r + 0.5) / grid.rows;
        for (double length : {4.5, 7.0})
            for (double angle : {-8.0, 0.0, 8.0})
                add("bar", Bar({middle, y}, length, angle));
    }
    for (const Point& p : places)
        add("ring", Arc(p, 0.5, 90, 90 + 360, 16));
    return out;
}

} // namespace solver
