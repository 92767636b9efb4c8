#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace solver {

struct Point
{
    double x = 0.0;
    double y = 0.0;
};

// One stroke as the player draws it: the finger goes through `points` (world units) in
// `duration` seconds, then lifts.
struct Stroke
{
    std::vector<Point> points;
    double duration = 0.5;

    double Length() const;
};

// The rectangle of the world where a stroke may be drawn.
struct PlayArea
{
    double minX = -1.0;
    double maxX = 1.0;
    double minY = -1.0;
    double maxY = 1.0;

    bool Contains(Point p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
    Point Clamp(Point p) const;
};

// What a mode allows a stroke to be. `ink` is the most stroke length one level grants (0: as
// much as the player likes); a mode that limits ink rates a win by what is left.
struct StrokeRules
{
    double minLength = 0.3;
    double maxLength = 12.0;
    double ink = 0.0;
    double pointSpacing = 0.35; // the spacing the search samples its strokes at

    bool Allows(const Stroke& stroke) const;
};

enum class Outcome { None, Win, Lose };

// How one play ended. `progress` (0 to 1) says how close a losing play came, so that a
// refining search can climb towards a win; a win has 1.
struct PlayResult
{
    Outcome outcome = Outcome::None;
    double progress = 0.0;
};

// What the search knows of a game mode. The search core plays candidate strokes through this
// and nothing else, so another mode plugs in with an adapter of its own:
// - `Load` makes level N the one `Play` plays (false, with the reason, when there is none);
// - `Play` plays one stroke on the loaded level from its start, with `seed` for the game's
//   random source, and reads how it ended; each play starts from a fresh level;
// - `Area` and `Rules` bound the strokes the search makes for the loaded level;
// - `Cost` ranks winners: among robust winners the search keeps the cheapest (the ink a stroke
//   spends, where ink is limited; its length otherwise).
// An adapter is used by one thread; the search runs several copies in worker processes.
class ModeAdapter
{
public:
    virtual ~ModeAdapter() = default;

    virtual std::string ModeName() const = 0;
    virtual bool Load(int level, std::string& error) = 0;
    virtual PlayResult Play(const Stroke& stroke, uint32_t seed) = 0;
    virtual PlayArea Area() const = 0;
    virtual StrokeRules Rules() const = 0;
    virtual double Cost(const Stroke& stroke) const { return stroke.Length(); }
};

const char* OutcomeName(Outcome outcome);

} // namespace solver
