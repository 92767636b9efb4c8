/*
 * Builds the candidate strokes for a Hivora level from the places of its pets, hives and bombs.
 * Small helpers shape the paths, and one shared `add` turns each into a stroke and keeps it only
 * if the rules allow it. Shapes for single pets come first, then shapes over all pets, then bars
 * and walls against hives and bombs. The misses go the other way and look for the emptiest
 * corners. Nothing is random, so the order of the loops is the order of the list.
 */
#include "HivoraFamilies.h"

#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace solver {

namespace {

using Path = std::vector<Point>;

// A pet's radius in world units (its collider, at the level scale), with a little room.
constexpr double kPetReach = 0.45;

// An arc in pieces of about 12 degrees.
Path ArcOf(Point centre, double radius, double from, double to)
{
    // A dome of 220 degrees gets 18 pieces; short arcs still get 8, so they stay round.
    return Arc(centre, radius, from, to, std::max(8, static_cast<int>(std::abs(to - from) / 12.0)));
}

// A roof `width` wide at `height` above `feet`, with legs down to the feet.
Path Cup(Point feet, double width, double height)
{
    const double half = width / 2;
    return {{feet.x - half, feet.y},
            {feet.x - half, feet.y + height},
            {feet.x + half, feet.y + height},
            {feet.x + half, feet.y}};
}

// A straight bar of `length` through `centre`, square to the direction (dx, dy).
Path Across(Point centre, double dx, double dy, double length)
{
    const double norm = std::hypot(dx, dy);
    // With no direction there is no square to it; the empty path is dropped later by `add`.
    if (norm <= 0.0)
        return {};
    // (-dy, dx) is the direction turned a quarter. For direction (0, 1) and length 2 the ends lie
    // 1 to each side of the centre, a level bar.
    const double px = -dy / norm * length / 2;
    const double py = dx / norm * length / 2;
    return {{centre.x - px, centre.y - py}, {centre.x + px, centre.y + py}};
}

// Bars across the line from `from` to `to`, at shares of its length.
void AddCrossings(Point from, Point to, const std::vector<double>& shares, const std::vector<double>& lengths,
                  const char* family, const std::function<void(const char*, const Path&)>& add)
{
    // Share 0 is `from` and 1 is `to`: from (0, 4) to (0, 0), share 0.25 puts the bar at height 3.
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    for (double share : shares)
        for (double length : lengths)
            add(family, Across({from.x + dx * share, from.y + dy * share}, dx, dy, length));
}

} // namespace

std::vector<Candidate> HivoraFamilies(const HivoraLayout& layout, const StrokeRules& rules)
{
    std::vector<Candidate> out;
    // The rules judge the finished stroke, after clamping and rounding, so what is checked is what
    // gets played.
    const std::function<void(const char*, const Path&)> add = [&](const char* family, const Path& path) {
        if (path.size() < 2)
            return;
        Stroke stroke = MakeStroke(path, layout.area, rules);
        if (rules.Allows(stroke))
            out.push_back({family, std::move(stroke)});
    };
    for (const Point& pet : layout.pets) {
        const Point feet{pet.x, pet.y - kPetReach};
        // An overhang of 20 runs the arc from -20 to 200 degrees, so both ends tuck in below the
        // pet's centre.
        for (double radius : {0.8, 1.0, 1.3, 1.7, 2.2})
            for (double overhang : {0.0, 20.0, 35.0})
                add("dome", ArcOf(pet, radius, -overhang, 180.0 + overhang));
        // 380 degrees overlaps the start by 20, which leaves no gap where the ring closes.
        for (double radius : {0.8, 1.1, 1.5})
            add("ring", ArcOf(pet, radius, 90.0, 90.0 + 380.0));
        for (double width : {1.3, 1.8, 2.4, 3.0})
            for (double height : {1.0, 1.4, 1.9})
                add("cup", Cup(feet, width, height));
        // The direction given is straight up, so the bar across it lies level above the pet.
        for (double length : {1.4, 2.2, 3.2})
            for (double height : {0.8, 1.3})
                add("roof", Across({pet.x, pet.y + height}, 0.0, 1.0, length));
    }
    // With a single pet, the loop above has already covered these shapes.
    if (layout.pets.size() > 1) {
        const auto [left, right] = std::minmax_element(layout.pets.begin(), layout.pets.end(),
                                                       [](const Point& a, const Point& b) { return a.x < b.x; });
        const double top = std::max_element(layout.pets.begin(), layout.pets.end(), [](const Point& a, const Point& b) {
                               return a.y < b.y;
                           })->y;
        const double low = std::min_element(layout.pets.begin(), layout.pets.end(), [](const Point& a, const Point& b) {
                               return a.y < b.y;
                           })->y;
        // The shared dome is centred between the outer pets at the height of the lowest. Pets at x
        // -1 and 1 with margin 0.8 give a radius of 1.8.
        const Point middle{(left->x + right->x) / 2, low};
        const double span = right->x - left->x;
        for (double margin : {0.8, 1.2, 1.7})
            for (double overhang : {0.0, 20.0})
                add("dome", ArcOf(middle, span / 2 + margin, -overhang, 180.0 + overhang));
        // The height is counted from the lowest pet's feet. Pets at y 0 and 1 with height 1.0 give
        // 2.45 from feet at -0.45, a roof at 2.0, which is 1.0 over the top pet.
        for (double margin : {1.0, 1.6})
            for (double height : {1.0, 1.5, 2.0})
                add("cup", Cup({middle.x, low - kPetReach}, span + 2 * margin, top - low + kPetReach + height));
    }
    for (const Point& hive : layout.hives)
        for (const Point& pet : layout.pets)
            AddCrossings(hive, pet, {0.3, 0.5, 0.7}, {2.0, 3.0, 4.5}, "bar", add);
    for (const Point& bomb : layout.bombs)
        for (const Point& pet : layout.pets) {
            AddCrossings(bomb, pet, {0.35, 0.5, 0.7}, {0.8, 1.6, 2.6}, "shield", add);
            // A bomb to one side: a wall standing on a foot at the pet's side, between them
            // (the bomb falls too, so the line it blasts along runs low).
            const double dx = bomb.x - pet.x;
            // A bomb nearly above or below has no side for a wall; its crossing bars are already
            // in the list.
            if (std::abs(dx) < 0.5)
                continue;
            const double side = dx > 0 ? 1.0 : -1.0;
            const double feet = pet.y - kPetReach;
            for (double gap : {0.8, 1.3})
                for (double height : {1.3, 2.2}) {
                    // The wall stands no further than half-way to the bomb: at a distance of 2.0,
                    // gap 0.8 stays and gap 1.3 becomes 1.0.
                    const double x = pet.x + side * std::min(gap, std::abs(dx) / 2);
                    // The foot runs 0.6 from the wall back towards the pet, and the upright rises
                    // from its outer end.
                    add("wall", {{x - side * 0.6, feet}, {x, feet}, {x, feet + height}});
                }
        }
    return out;
}

std::vector<Candidate> HivoraMisses(const HivoraLayout& layout, const StrokeRules& rules)
{
    const PlayArea& a = layout.area;
    std::vector<Point> corners = {{a.minX + 0.6, a.maxY - 0.4},
                                  {a.maxX - 0.6, a.maxY - 0.4},
                                  {a.minX + 0.6, a.minY + 1.0},
                                  {a.maxX - 0.6, a.minY + 1.0}};
    // The distance to the nearest pet or hive; a layout with neither gives 1e9 for each corner.
    auto clearance = [&](const Point& p) {
        double nearest = 1e9;
        for (const auto* list : {&layout.pets, &layout.hives})
            for (const Point& q : *list)
                nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
        return nearest;
    };
    // The roomiest corner comes first. A stable sort keeps corners of equal clearance in the order
    // listed, so the result repeats.
    std::stable_sort(corners.begin(), corners.end(),
                     [&](const Point& p, const Point& q) { return clearance(p) > clearance(q); });
    std::vector<Candidate> out;
    for (const Point& c : corners) {
        Stroke stroke = MakeStroke({{c.x - 0.3, c.y}, {c.x + 0.3, c.y}}, layout.area, rules);
        if (rules.Allows(stroke))
            out.push_back({"miss", std::move(stroke)});
    }
    return out;
}

} // namespace solver
