#pragma once

#include <cstdint>
#include <optional>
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

// A stroke the search tries, with the family it comes from ("drop", "ramp", ... or "free").
struct Candidate
{
    std::string family;
    Stroke stroke;
};

// How finely the generic shape families cover the area: `columns` x `rows` places.
struct FamilyGrid
{
    int columns = 7;
    int rows = 6;
};

// How a winner rates where the mode grades wins: the share of the level's ink it spends
// and the stars that leaves.
struct WinRating
{
    double inkFraction = 0.0;
    int stars = 0;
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
//   spends, where ink is limited; its length otherwise);
// - `Families` are the strokes tried first (the generic shapes spread over the area, unless
//   the mode reads better ones from the level), `Misses` the strokes offered as the level's
//   losing stroke before any family loser (none: a family stroke that makes no progress);
// - `Rate` grades a winner by playing it once, where the mode grades wins (stars);
// - `StrokeStem` names the level's stored stroke files ("level-3" for level-3.json).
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
    virtual std::vector<Candidate> Families(const FamilyGrid& grid) const;
    virtual std::vector<Candidate> Misses() const { return {}; }
    virtual std::optional<WinRating> Rate(const Stroke&) { return std::nullopt; }
    virtual std::string StrokeStem(int level) const { return "level-" + std::to_string(level); }
};

const char* OutcomeName(Outcome outcome);

} // namespace solver
