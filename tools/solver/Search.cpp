/*
 * Searches for a cheap stroke that wins a level and goes on winning under other seeds, small
 * jitters and shifts. The plan's family strokes are played first, a losing stroke is picked, and
 * the winners go through robustness trials; only when none passes are new strokes sampled around
 * control points and refined round by round. Trials go to the Evaluator in batches and results are
 * matched to them by position, so the order RobustnessTrials builds must stay the one
 * JudgeRobustness splits. One generator, seeded from the search seed and the level, feeds all the
 * sampling, so an added draw changes every later one.
 */
#include "Search.h"

#include "Geometry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace solver {

namespace {

struct Played
{
    Candidate candidate;
    PlayResult result;
};

// One search of one level: the state its rounds share.
class LevelSearch
{
public:
    // The evaluator, plan, options and progress callback are held by reference and must outlive
    // the search. Adding the level to the seed gives each level its own sequence: search seed 10
    // starts level 3 from 13.
    LevelSearch(int level, Evaluator& evaluator, const LevelPlan& plan, const SearchOptions& options,
                const SearchProgress& progress)
        : mLevel(level), mEvaluator(evaluator), mPlan(plan), mArea(plan.area), mRules(plan.rules), mCost(plan.cost),
          mOptions(options), mProgress(progress), mRandom(options.searchSeed + static_cast<uint32_t>(level))
    {
        mReport.level = level;
    }

    LevelReport Run()
    {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<Played> families = PlayCandidates("families", mPlan.families);
        mReport.familyCandidates = static_cast<int>(families.size());
        mReport.familyWins = static_cast<int>(std::count_if(
            families.begin(), families.end(), [](const Played& p) { return p.result.outcome == Outcome::Win; }));
        // Offered misses cost an extra round of plays; without them the family results already at
        // hand are used again.
        ChooseMiss(mPlan.misses.empty() ? families : PlayCandidates("miss", mPlan.misses), !mPlan.misses.empty());
        TryWinners(families);
        // The family results go along because the free search starts from the one that came
        // closest.
        if (!mReport.solved)
            FreeSearch(families);
        if (!mReport.solved)
            mReport.reason = Reason();
        mReport.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return mReport;
    }

private:
    std::vector<PlayResult> Play(const std::string& phase, const std::vector<Trial>& trials)
    {
        mReport.plays += static_cast<long>(trials.size());
        return mEvaluator.PlayAll(trials, [&](size_t done) {
            if (mProgress)
                mProgress(phase, done, trials.size());
        });
    }

    // Plays each candidate once, on the first seed. Entry i of the result belongs to candidate i,
    // which FreeSearch needs to match strokes to their genes.
    std::vector<Played> PlayCandidates(const std::string& phase, std::vector<Candidate> candidates)
    {
        std::vector<Trial> trials;
        for (const Candidate& c : candidates)
            trials.push_back({mLevel, c.stroke, mOptions.seeds.front()});
        const std::vector<PlayResult> results = Play(phase, trials);
        std::vector<Played> out;
        for (size_t i = 0; i < candidates.size(); ++i) {
            mBestProgress = std::max(mBestProgress, results[i].progress);
            out.push_back({std::move(candidates[i]), results[i]});
        }
        return out;
    }

    // The cheapest winners of a round are tested together, a batch at a time, up to
    // `kBatches` batches; the cheapest robust one is kept.
    void TryWinners(const std::vector<Played>& played)
    {
        // These point into `played`, which must stay alive and unchanged until the batches are
        // done.
        std::vector<const Candidate*> winners;
        for (const Played& p : played)
            if (p.result.outcome == Outcome::Win)
                winners.push_back(&p.candidate);
        if (winners.empty())
            return;
        mWinnersSeen += winners.size();
        std::stable_sort(winners.begin(), winners.end(),
                         [&](const Candidate* a, const Candidate* b) { return mCost(a->stroke) < mCost(b->stroke); });
        // At least 1, or the loop below would never advance. With 3 checked per batch, 7 winners
        // make batches of 3, 3 and 1, and a round tests at most 12.
        const size_t batch = static_cast<size_t>(std::max(mOptions.winnersChecked, 1));
        for (size_t from = 0; from < winners.size() && from < kBatches * batch && !mReport.solved; from += batch)
            TryBatch({winners.begin() + static_cast<long>(from),
                      winners.begin() + static_cast<long>(std::min(winners.size(), from + batch))});
    }

    // Plays the trials of the whole batch in one call, then judges each winner on its own slice.
    // The winners come cheapest first, so the first robust one is the cheapest robust one of the
    // batch.
    void TryBatch(const std::vector<const Candidate*>& winners)
    {
        std::vector<Trial> trials;
        for (const Candidate* w : winners) {
            const std::vector<Trial> own = RobustnessTrials(mLevel, w->stroke, mArea, mOptions, NextSeed());
            trials.insert(trials.end(), own.begin(), own.end());
        }
        const std::vector<PlayResult> results = Play("robustness", trials);
        // Every stroke gets the same number of trials, as that depends on the options alone. With
        // 3 seeds, 5 jitters and 4 shifts it is 2 + 5 + 4 = 11, so stroke 2 owns results 22 to 32.
        const size_t each = trials.size() / winners.size();
        for (size_t i = 0; i < winners.size(); ++i) {
            const std::vector<PlayResult> own(results.begin() + static_cast<long>(i * each),
                                              results.begin() + static_cast<long>((i + 1) * each));
            const Robustness r = JudgeRobustness(own, mOptions);
            if (r.Robust(mOptions)) {
                Keep(*winners[i], r);
                mReport.solved = true;
                return;
            }
            // Without a robust stroke, the one with the highest sum of shares is kept, while
            // `solved` stays false. A tie keeps the earlier one.
            if (!mReport.winner ||
                r.jitterWinShare + r.shiftWinShare > mFragile.jitterWinShare + mFragile.shiftWinShare)
                Keep(*winners[i], r);
        }
    }

    // Leaves `solved` to the caller, since fragile winners are kept through here as well.
    void Keep(const Candidate& winner, const Robustness& r)
    {
        mReport.winner = winner;
        mReport.jitterWinShare = r.jitterWinShare;
        mReport.shiftWinShare = r.shiftWinShare;
        mFragile = r;
    }

    static constexpr size_t kBatches = 4;

    // A stroke that loses from every seed: one of the offered misses, else a family stroke that
    // made no progress at all.
    void ChooseMiss(const std::vector<Played>& played, bool offered)
    {
        std::vector<const Candidate*> losers;
        for (const Played& p : played)
            if (p.result.outcome == Outcome::Lose && (offered || p.result.progress == 0.0) && losers.size() < 4)
                losers.push_back(&p.candidate);
        if (losers.empty())
            return;
        std::vector<Trial> trials;
        // Starts at the second seed: these strokes have already lost on the first.
        for (const Candidate* l : losers)
            for (size_t s = 1; s < mOptions.seeds.size(); ++s)
                trials.push_back({mLevel, l->stroke, mOptions.seeds[s]});
        const std::vector<PlayResult> results = Play("miss", trials);
        // With a single seed this is 0, the range below is empty, and the first loser is accepted
        // without further plays. The seed list must not be empty, or the subtraction would wrap.
        const size_t each = mOptions.seeds.size() - 1;
        for (size_t i = 0; i < losers.size(); ++i) {
            const auto first = results.begin() + static_cast<long>(i * each);
            if (std::all_of(first, first + static_cast<long>(each),
                            [](const PlayResult& r) { return r.outcome == Outcome::Lose; })) {
                mReport.miss = *losers[i];
                return;
            }
        }
    }

    // Cross-entropy refinement of a few control points. It starts around the family candidate
    // that came closest; a round that stops improving starts afresh, by turns around the best
    // stroke so far with a wider spread and from random points anywhere in the area.
    void FreeSearch(const std::vector<Played>& families)
    {
        // A stroke is searched as a flat list of x, y pairs, so 3 control points make 6 numbers.
        const size_t k = static_cast<size_t>(std::max(2, mOptions.controlPoints));
        std::vector<double> best;
        double bestScore = 0.0;
        const auto closest = std::max_element(families.begin(), families.end(), [](const Played& a, const Played& b) {
            return a.result.progress < b.result.progress;
        });
        // If no family stroke made progress, `best` stays empty and the search starts from a
        // random place.
        if (closest != families.end() && closest->result.progress > 0.0) {
            for (const Point& p : ControlPoints(closest->candidate.stroke, static_cast<int>(k)))
                best.insert(best.end(), {p.x, p.y});
            bestScore = closest->result.progress;
        }
        std::vector<double> mean;
        std::vector<double> sigma;
        int restarts = 0;
        int stalled = 0;
        auto restart = [&] {
            // Even restarts go around the best stroke, with a spread of 0.8, then 1.8, then 2.8
            // for restarts 0, 2 and 4; odd ones use random points with a spread of 2.
            const bool around = !best.empty() && restarts % 2 == 0;
            mean.clear();
            for (size_t i = 0; i < k; ++i)
                mean.insert(mean.end(), {std::uniform_real_distribution<double>(mArea.minX, mArea.maxX)(mRandom),
                                         std::uniform_real_distribution<double>(mArea.minY, mArea.maxY)(mRandom)});
            if (around)
                mean = best;
            sigma.assign(mean.size(), around ? 0.8 + 0.5 * restarts : 2.0);
            ++restarts;
            stalled = 0;
        };
        restart();
        long budget = mOptions.freeBudget;
        while (budget > 0 && !mReport.solved) {
            const int count = static_cast<int>(std::min<long>(budget, mOptions.population));
            // Charged for every sample, even those the rules reject below, so rounds without a
            // legal stroke still use up the budget. Robustness trials are not charged.
            budget -= count;
            std::vector<Candidate> generation;
            std::vector<std::vector<double>> genes;
            for (int i = 0; i < count; ++i) {
                std::vector<double> g(mean.size());
                std::vector<Point> controls;
                for (size_t d = 0; d < g.size(); d += 2) {
                    const Point p = mArea.Clamp({std::normal_distribution<double>(mean[d], sigma[d])(mRandom),
                                                 std::normal_distribution<double>(mean[d + 1], sigma[d + 1])(mRandom)});
                    // The clamped place is stored, not the raw draw, so that Refit learns from the
                    // points the stroke was made from.
                    g[d] = p.x;
                    g[d + 1] = p.y;
                    controls.push_back(p);
                }
                Stroke stroke = MakeStroke(SmoothPath(controls), mArea, mRules);
                // A rejected stroke adds neither a candidate nor genes, which keeps the two lists
                // in step.
                if (!mRules.Allows(stroke))
                    continue;
                generation.push_back({"free", std::move(stroke)});
                genes.push_back(std::move(g));
            }
            if (generation.empty())
                continue;
            const std::vector<Played> played = PlayCandidates("free search", generation);
            TryWinners(played);
            // Returns an index into this round, valid for `played` and `genes` alike.
            const size_t top = Refit(played, genes, mean, sigma);
            // A win already has progress 1, so after a fragile win no later round counts as
            // better, and every fourth round restarts.
            if (played[top].result.progress > bestScore) {
                bestScore = played[top].result.progress;
                best = genes[top];
                stalled = 0;
            } else if (++stalled >= 4) {
                restart();
            }
        }
    }

    // Draws the next generation's distribution around the elites; returns the best one's index.
    size_t Refit(const std::vector<Played>& played, const std::vector<std::vector<double>>& genes,
                 std::vector<double>& mean, std::vector<double>& sigma)
    {
        std::vector<size_t> order(played.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), mRandom); // equal scores: no favourite
        // Being stable, the sort keeps the shuffled order among equal scores.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return played[a].result.progress > played[b].result.progress; });
        // At least one elite, so the averages below never divide by zero, and no more than were
        // played.
        const size_t elites = std::min(order.size(), static_cast<size_t>(std::max(mOptions.elites, 1)));
        for (size_t d = 0; d < mean.size(); ++d) {
            double m = 0.0;
            for (size_t e = 0; e < elites; ++e)
                m += genes[order[e]][d];
            m /= static_cast<double>(elites);
            double var = 0.0;
            for (size_t e = 0; e < elites; ++e)
                var += (genes[order[e]][d] - m) * (genes[order[e]][d] - m);
            // Divides by the number of elites, not one less, so a single elite gives a spread of
            // 0.
            const double s = std::sqrt(var / static_cast<double>(elites));
            // Keeps 30% of the old value to damp jumps: an old mean of 1 and an elite mean of 2
            // give 1.7.
            mean[d] = 0.7 * m + 0.3 * mean[d];
            // The floor of 0.15 keeps the samples from collapsing onto one stroke when the elites
            // agree.
            sigma[d] = std::max(0.7 * s + 0.3 * sigma[d], 0.15);
        }
        return order.front();
    }

    // Tells apart a level where nothing won from one whose winners all failed the robustness
    // trials. Percentages are cut, not rounded: 0.856 reads as 85%.
    std::string Reason() const
    {
        if (mWinnersSeen == 0)
            return "no stroke tried wins; the closest came " + std::to_string(static_cast<int>(mBestProgress * 100)) +
                   "% of the way";
        const auto percent = [](double share) { return std::to_string(static_cast<int>(share * 100)) + "%"; };
        return std::to_string(mWinnersSeen) + " winning strokes, none robust: " +
               (!mFragile.everySeedWins
                    ? "the best loses from another seed"
                    : "the best wins " + percent(mFragile.jitterWinShare) + " of its jittered copies" +
                          (mFragile.shiftWinShare < 1.0
                               ? " and " + percent(mFragile.shiftWinShare) + " of its shifted ones"
                               : ""));
    }

    // Each call advances the shared generator, so every tested winner gets its own jitter seed.
    uint32_t NextSeed() { return static_cast<uint32_t>(mRandom()); }

    int mLevel;
    Evaluator& mEvaluator;
    const LevelPlan& mPlan;
    PlayArea mArea;
    StrokeRules mRules;
    const std::function<double(const Stroke&)>& mCost;
    const SearchOptions& mOptions;
    const SearchProgress& mProgress;
    std::mt19937 mRandom;
    LevelReport mReport;
    // The best over all first-seed plays, offered misses included; robustness trials do not count.
    double mBestProgress = 0.0;
    size_t mWinnersSeen = 0;
    Robustness mFragile; // how robust the kept winner is
};

} // namespace

// The order is fixed: the other seeds, then the jittered copies, then the shifted ones. The first
// seed is left out for the unchanged stroke, which callers play separately, and is used for all
// the altered copies.
std::vector<Trial> RobustnessTrials(int level, const Stroke& winner, const PlayArea& area, const SearchOptions& options,
                                    uint32_t jitterSeed)
{
    std::vector<Trial> trials;
    for (size_t s = 1; s < options.seeds.size(); ++s)
        trials.push_back({level, winner, options.seeds[s]});
    std::mt19937 random(jitterSeed);
    for (int v = 0; v < options.jitterVariants; ++v)
        trials.push_back({level, Jitter(winner, options.jitter, area, random), options.seeds.front()});
    for (const Point& by : Shifts(options))
        trials.push_back({level, Shifted(winner, by), options.seeds.front()});
    return trials;
}

// One step each way along both axes; a shift of zero or less turns this group of trials off.
std::vector<Point> Shifts(const SearchOptions& options)
{
    const double u = options.shift;
    if (u <= 0.0)
        return {};
    return {{u, 0.0}, {-u, 0.0}, {0.0, u}, {0.0, -u}};
}

// Cuts the results into seeds, jitters and shifts by the counts in the options, so these must be
// the options the trials were built with. The bounds are limited to what is there, and a group
// without results leaves its share at its initial value.
Robustness JudgeRobustness(const std::vector<PlayResult>& results, const SearchOptions& options)
{
    const auto wins = [](auto from, auto to) {
        return std::count_if(from, to, [](const PlayResult& p) { return p.outcome == Outcome::Win; });
    };
    Robustness r;
    const auto seedsEnd =
        results.begin() +
        static_cast<long>(std::min(options.seeds.empty() ? 0 : options.seeds.size() - 1, results.size()));
    // With no further seeds both sides are 0, which counts as winning them all.
    r.everySeedWins = wins(results.begin(), seedsEnd) == seedsEnd - results.begin();
    const auto jitterEnd = seedsEnd + std::min<long>(std::max(options.jitterVariants, 0), results.end() - seedsEnd);
    if (jitterEnd > seedsEnd)
        r.jitterWinShare = static_cast<double>(wins(seedsEnd, jitterEnd)) / static_cast<double>(jitterEnd - seedsEnd);
    // Whatever remains after the jittered copies is taken as shifts.
    if (results.end() > jitterEnd)
        r.shiftWinShare =
            static_cast<double>(wins(jitterEnd, results.end())) / static_cast<double>(results.end() - jitterEnd);
    return r;
}

Robustness TestStroke(int level, const Stroke& stroke, Evaluator& evaluator, const PlayArea& area,
                      const SearchOptions& options)
{
    // The unchanged stroke on the first seed goes in front, where its result is easy to split off.
    std::vector<Trial> trials = {{level, stroke, options.seeds.empty() ? 1u : options.seeds.front()}};
    const std::vector<Trial> rest = RobustnessTrials(level, stroke, area, options, options.searchSeed);
    trials.insert(trials.end(), rest.begin(), rest.end());
    const std::vector<PlayResult> results = evaluator.PlayAll(trials, {});
    // Drops the front result, because JudgeRobustness expects the list to start at the second
    // seed; the next line adds it back to the verdict.
    Robustness r = JudgeRobustness({results.begin() + 1, results.end()}, options);
    r.everySeedWins = r.everySeedWins && results.front().outcome == Outcome::Win;
    return r;
}

LevelPlan PlanFor(const ModeAdapter& adapter, const FamilyGrid& grid)
{
    // The cost function refers to the adapter, which must outlive the plan. Area, rules and
    // strokes are taken here once, so the level has to be loaded before this call.
    return {adapter.Area(), adapter.Rules(), [&adapter](const Stroke& s) { return adapter.Cost(s); },
            adapter.Families(grid), adapter.Misses()};
}

LevelReport SolveLevel(int level, Evaluator& evaluator, const LevelPlan& plan, const SearchOptions& options,
                       const SearchProgress& progress)
{
    // The search reads the first seed and subtracts one from their count, so an empty list becomes
    // the single seed 1. The copy lives until Run returns, as LevelSearch only refers to it.
    SearchOptions sound = options;
    if (sound.seeds.empty())
        sound.seeds = {1};
    return LevelSearch(level, evaluator, plan, sound, progress).Run();
}

LevelReport SolveLevel(int level, Evaluator& evaluator, const PlayArea& area, const StrokeRules& rules,
                       const std::function<double(const Stroke&)>& cost, const SearchOptions& options,
                       const SearchProgress& progress)
{
    // Without an adapter the generic shapes serve as families. The empty list of misses makes the
    // search pick its losing stroke among them.
    return SolveLevel(level, evaluator, {area, rules, cost, ShapeFamilies(area, rules, options.grid), {}}, options,
                      progress);
}

} // namespace solver
