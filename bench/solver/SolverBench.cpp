// The solver's speed: candidate plays per second on one core (a fresh run of the level per
// play, as the search makes them), the same through worker processes, and how much faster than
// real time one level runs headless.

#include "StrokeFile.h"
#include "TumblaAdapter.h"
#include "WorkerPool.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

solver::Stroke Stored(const std::string& file)
{
    std::string error;
    return solver::ParseStrokeScript(
               nlohmann::json::parse(std::ifstream(std::filesystem::path(TUMBLA_STROKES_DIR) / file)), error)
        .value_or(solver::Stroke{});
}

// One candidate play of level 1 on this core: `range(0)` 1 plays the winning stroke (the level
// ends when the last enemy breaks and the laugh is over), 0 the losing one (it ends at rest).
void BM_CandidatePlay(benchmark::State& state)
{
    solver::TumblaAdapter adapter(TUMBLA_CONTENT_DIR);
    std::string error;
    adapter.Load(1, error);
    const solver::Stroke stroke = Stored(state.range(0) == 1 ? "level-1.json" : "level-1-miss.json");
    double gameSeconds = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(adapter.Play(stroke, 1));
        gameSeconds += adapter.LastPlaySeconds();
    }
    state.SetItemsProcessed(state.iterations());
    // Game seconds per wall second: the headless run as a multiple of real time.
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CandidatePlay)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Batches of 48 candidate plays of level 4 through `range(0)` worker processes; the plays per
// second per worker show what the pipes and the scheduling cost.
void BM_WorkerPoolPlays(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(0));
    solver::WorkerPool pool([] { return std::make_unique<solver::TumblaAdapter>(TUMBLA_CONTENT_DIR); }, workers);
    const std::vector<solver::Trial> trials(48, solver::Trial{4, Stored("level-4.json"), 1});
    for (auto _ : state)
        benchmark::DoNotOptimize(pool.PlayAll(trials, {}));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(trials.size()));
    state.counters["plays_per_worker"] =
        benchmark::Counter(static_cast<double>(state.iterations() * static_cast<int64_t>(trials.size())) / workers,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorkerPoolPlays)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
