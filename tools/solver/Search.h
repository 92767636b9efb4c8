#pragma once

#include "Evaluator.h"
#include "ShapeFamilies.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace solver {

struct SearchOptions
{
    std::vector<uint32_t> seeds = {1, 2, 3}; // a robust winner wins from each
    int jitterVariants = 12;                 // jittered copies of a winner played
    double jitter = 0.2;                     // world units, along each axis
    double robustShare = 0.8;                // the share of jittered copies that must still win
    double shift = 0.2;                      // world units the whole winner moves each way (0: not at all)
    int winnersChecked = 8;                  // winners tested for robustness per round
    int freeBudget = 600;                    // plays the free search may make
    int population = 32;                     // candidates per free-search generation
    int elites = 6;                          // the best of a generation the next one is drawn around
    int controlPoints = 4;                   // the free search's stroke: a smooth path through these
    uint32_t searchSeed = 7;                 // the search's own random source
    FamilyGrid grid;
};

// What the search found for one level.
struct LevelReport
{
    int level = 0;
    bool solved = false;             // a robust winner was found
    std::optional<Candidate> winner; // the robust winner, or the best fragile one
    std::optional<Candidate> miss;   // a stroke that loses from every seed
    std::optional<WinRating> rating; // how the winner rates, where the mode grades wins
    double jitterWinShare = 0.0;     // of the winner's jittered copies, the share that won
    double shiftWinShare = 0.0;      // of the winner moved whole each way, the share that won
    int familyCandidates = 0;
    int familyWins = 0;
    long plays = 0; // every play the search made, robustness checks included
    double seconds = 0.0;
    std::string reason; // why the level is not solved

    double FamilyWinShare() const
    {
        return familyCandidates > 0 ? static_cast<double>(familyWins) / familyCandidates : 0.0;
    }
};

// What one level's search works with: the bounds of its strokes, the cost that ranks winners,
// the strokes tried first and those offered as the level's losing stroke.
struct LevelPlan
{
    PlayArea area;
    StrokeRules rules;
    std::function<double(const Stroke&)> cost;
    std::vector<Candidate> families;
    std::vector<Candidate> misses;
};

// The plan a mode gives for its loaded level.
LevelPlan PlanFor(const ModeAdapter& adapter, const FamilyGrid& grid);

// What the search reports while it runs: the phase, plays done and planned in it.
using SearchProgress = std::function<void(const std::string& phase, size_t done, size_t total)>;

// Searches a stroke that wins `level` robustly: the plan's families first, then a free search
// over a few control points refined by cross-entropy. Winners are tried cheapest first
// (`cost`) and the first robust one is kept. The mode is what the evaluator plays; the search
// knows only the plan.
LevelReport SolveLevel(int level, Evaluator& evaluator, const LevelPlan& plan, const SearchOptions& options,
                       const SearchProgress& progress = {});
// The same with the generic shape families over `area` and no offered misses.
LevelReport SolveLevel(int level, Evaluator& evaluator, const PlayArea& area, const StrokeRules& rules,
                       const std::function<double(const Stroke&)>& cost, const SearchOptions& options,
                       const SearchProgress& progress = {});

// How robust one winner is, from the plays of `RobustnessTrials`.
struct Robustness
{
    bool everySeedWins = false;
    double jitterWinShare = 0.0;
    double shiftWinShare = 1.0; // none shifted, none lost

    // Wins from every seed, at least `options.robustShare` of its jittered copies win, and so
    // does every shifted copy.
    bool Robust(const SearchOptions& options) const
    {
        return everySeedWins && jitterWinShare >= options.robustShare && shiftWinShare >= 1.0;
    }
};

// The moves of the whole winner its shifted copies make: `options.shift` right, left, up and
// down; none when it is 0.
std::vector<Point> Shifts(const SearchOptions& options);

// The plays that test a winner: the winner from every seed after the first, then its jittered
// copies and its shifted copies from the first seed.
std::vector<Trial> RobustnessTrials(int level, const Stroke& winner, const PlayArea& area, const SearchOptions& options,
                                    uint32_t jitterSeed);
Robustness JudgeRobustness(const std::vector<PlayResult>& results, const SearchOptions& options);

// The robustness test of one stroke made elsewhere (by hand, say): it wins from the first seed,
// and then as `RobustnessTrials` asks.
Robustness TestStroke(int level, const Stroke& stroke, Evaluator& evaluator, const PlayArea& area,
                      const SearchOptions& options);

} // namespace solver
