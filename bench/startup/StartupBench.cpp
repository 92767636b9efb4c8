// Time from process start to the first interactive "GamePlay" frame of a cold start (fresh store,
// the loading scene, the start-up chain, the release), with no remote-config server and with one
// on loopback, against a bare SDL window that opens and presents one frame. Each iteration is a
// whole process; "ratio" is the game's time over the bare window's (the median of BARE_RUNS).
// The game's first frame of "GamePlay" has been drawn when its scene_load line reaches the trace,
// which is written out at the start of each frame. Needs a display: run it under xvfb-run -a.
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int BARE_RUNS = 5;
constexpr double TIMEOUT_SECONDS = 30.0;

fs::path Scratch()
{
    static const fs::path dir = fs::temp_directory_path() / ("tumbla-bench-startup-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

std::optional<double> BareWindowSeconds()
{
    const auto start = Clock::now();
    testing_support::ChildProcess child(BARE_WINDOW_EXE, {}, (Scratch() / "bare.txt").string());
    if (child.Wait(TIMEOUT_SECONDS) != 0)
        return std::nullopt;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double BareMedian()
{
    static const double median = [] {
        std::vector<double> runs;
        for (int i = 0; i < BARE_RUNS; ++i)
            if (auto s = BareWindowSeconds())
                runs.push_back(*s);
        if (runs.empty())
            return 0.0;
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    }();
    return median;
}

// One cold start: seconds until the first GamePlay frame, or nothing when it never came.
std::optional<double> ColdStartSeconds(const std::string& remoteUrl, int run)
{
    const fs::path data = Scratch() / ("data-" + std::to_string(run));
    const fs::path trace = Scratch() / ("trace-" + std::to_string(run) + ".jsonl");
    fs::remove_all(data);
    fs::remove(trace);
    std::vector<std::string> args = {"--data-dir", data.string(), "--trace", trace.string(), "--network", "on"};
    if (!remoteUrl.empty()) {
        args.push_back("--remote-config-url");
        args.push_back(remoteUrl);
    }
    const auto start = Clock::now();
    testing_support::ChildProcess child(TUMBLA_EXE, args, (Scratch() / "game.txt").string(),
                                        {"TUMBLA_REMOTE_CONFIG_URL="});
    std::optional<double> seconds;
    while (std::chrono::duration<double>(Clock::now() - start).count() < TIMEOUT_SECONDS) {
        if (testing_support::ChildProcess::ReadFile(trace.string()).find(R"("scene":"GamePlay")") !=
            std::string::npos) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    child.Signal(SIGTERM);
    child.Wait(TIMEOUT_SECONDS);
    return seconds;
}

void Measure(benchmark::State& state, const std::string& remoteUrl)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return;
    }
    const double bare = BareMedian();
    double total = 0.0;
    int run = 0;
    for (auto _ : state) {
        const auto seconds = ColdStartSeconds(remoteUrl, run++);
        if (!seconds) {
            state.SkipWithError("the game did not reach GamePlay");
            return;
        }
        state.SetIterationTime(*seconds);
        total += *seconds;
    }
    state.counters["bare_window_s"] = bare;
    if (bare > 0.0 && run > 0)
        state.counters["ratio"] = total / run / bare;
}

void BM_BareWindow(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return;
    }
    for (auto _ : state) {
        const auto seconds = BareWindowSeconds();
        if (!seconds) {
            state.SkipWithError("the bare window did not open");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

void BM_ColdStartNoRemoteConfigServer(benchmark::State& state)
{
    Measure(state, "");
}

void BM_ColdStartLoopbackRemoteConfigServer(benchmark::State& state)
{
    testing_support::LoopbackServer server([](httplib::Response& res) {
        res.set_content(R"({"entries": {"show_open_ads": "false", "hien_qc": "true"}})", "application/json");
    });
    Measure(state, server.Url());
}

} // namespace

BENCHMARK(BM_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ColdStartNoRemoteConfigServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ColdStartLoopbackRemoteConfigServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
