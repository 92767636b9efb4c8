// The busiest Hivora template at its peak: the level played with its stored winning stroke,
// every bee out, its props running (a bomb's blast falls inside the timed frames), one frame
// against a bare Box2D step of the same world, as a ratio. The template is the one with the
// most bees and props (bees of every hive plus one per prop; the lowest number on a tie), or
// the one HIVORA_BENCH_LEVEL names.

#include "app/RunSession.h"
#include "game/hivora/flow/GameManager.h"

#include "engine/content/JsonReader.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// One physics step per frame, so a frame and a bare step cover the same simulated time.
constexpr double kFrame = 0.02;
// The timed frames: 5 s of play from the moment the last bee is out.
constexpr int kPeakFrames = 250;

struct Busyness
{
    int bees = 0;
    int props = 0;
    int Score() const { return bees + props; }
};

// Bees of every hive and the props of one template, read from its file.
Busyness BusynessOf(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    std::string error;
    Busyness out;
    if (!engine::JsonReader::Parse(text.str(), root, error))
        return out;
    static const std::set<std::string> props = {
        "BombController",   "BlackHoleController", "BoxController", "SpikeController", "Hivora.FanController",
        "ForbidController", "Hivora.IceTrigger",   "MoveX",         "MoveY",           "MoveFollowTargetX",
        "SpiderController"};
    int perHive = 8;
    int hives = 0;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& object) {
        if (!object.is_object())
            return;
        bool prop = object.value("template", "").rfind("Hivora/Props/", 0) == 0;
        bool hive = object.value("template", "") == "Hivora/Hive";
        for (const auto& c : object.value("components", nlohmann::json::array())) {
            const std::string type = c.is_object() ? c.value("type", "") : "";
            prop = prop || props.count(type) > 0;
            hive = hive || type == "BeeSpawnerController";
            if (type == "LevelController" && c.contains("fields") && c["fields"].contains("countOfBeePerBeehive"))
                perHive = c["fields"].value("countOfBeePerBeehive", 8);
        }
        out.props += prop ? 1 : 0;
        hives += hive ? 1 : 0;
        for (const auto& child : object.value("children", nlohmann::json::array()))
            walk(child);
    };
    walk(root);
    out.bees = hives * perHive;
    return out;
}

int ChosenLevel(Busyness& busyness)
{
    const fs::path levels = fs::path(TUMBLA_CONTENT_DIR) / "Levels";
    if (const char* named = std::getenv("HIVORA_BENCH_LEVEL")) {
        const int level = std::atoi(named);
        busyness = BusynessOf(levels / ("Level-" + std::to_string(level) + ".json"));
        return level;
    }
    int best = 0;
    for (int level = 1; fs::exists(levels / ("Level-" + std::to_string(level) + ".json")); ++level) {
        const Busyness b = BusynessOf(levels / ("Level-" + std::to_string(level) + ".json"));
        if (best == 0 || b.Score() > busyness.Score()) {
            best = level;
            busyness = b;
        }
    }
    return best;
}

void BM_BusiestLevelAtItsPeak(benchmark::State& state)
{
    Busyness busyness;
    const int level = ChosenLevel(busyness);
    const fs::path stroke = fs::path(TUMBLA_STROKES_DIR) / ("hivora-level-" + std::to_string(level) + ".json");
    if (level < 1 || !fs::exists(stroke)) {
        state.SkipWithError("no Hivora template with a stored winning stroke to play");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("bench-hivora-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::SqlitePrefsStore::Open(engine::PrefsFilePath(dir.string()))
        ->Set("pass_level", engine::PrefValue{static_cast<std::int32_t>(level - 1)});

    app::RunOptions options;
    options.headless = true;
    options.scene = "Hivora";
    options.dataDir = dir.string();
    options.contentDir = TUMBLA_CONTENT_DIR;
    options.scriptPath = stroke.string();
    options.frameTime = kFrame;
    engine::Debug::SetConsoleEnabled(false);
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& manual = *clock;
    double frameSeconds = 0.0;
    double box2dSeconds = 0.0;
    bool peaked = false;
    app::RunSession(options, std::move(clock), [&](engine::Runtime& runtime, long long& framesRun) {
        runtime.GetOrAddSystem<engine::RenderSystem>().SetDrawOnDemand(true);
        auto frame = [&] {
            manual.Advance(kFrame);
            runtime.Frame();
            ++framesRun;
        };
        // The swarm is out when every hive has released its bees, or, where something eats bees
        // as they come, once the swarm has stopped growing for half a second (at most 30 s of play).
        size_t most = 0;
        int still = 0;
        for (int i = 0; i < 1500 && !peaked; ++i) {
            frame();
            const Hivora::GameManager* game = Hivora::GameManager::Instance.Get();
            const size_t out = game ? game->beeSpawn.size() : 0;
            if (out > most) {
                most = out;
                still = 0;
            } else if (most > 0) {
                ++still;
            }
            peaked = busyness.bees > 0 && (static_cast<int>(most) >= busyness.bees || still >= 25);
        }
        if (!peaked)
            return 0;
        b2World& box2d = engine::PhysicsWorld2D::Get().engine();
        using Clock = std::chrono::steady_clock;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            frame();
            const auto t1 = Clock::now();
            // The same bodies stepped once more by Box2D alone: the baseline of the ratio.
            box2d.Step(static_cast<float>(kFrame), 8, 3);
            const auto t2 = Clock::now();
            frameSeconds += std::chrono::duration<double>(t1 - t0).count();
            box2dSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
        return 0;
    });
    engine::Debug::SetConsoleEnabled(true);
    fs::remove_all(dir);
    if (!peaked) {
        state.SkipWithError("the level never had every bee out");
        return;
    }
    state.counters["level"] = level;
    state.counters["bees"] = busyness.bees;
    state.counters["props"] = busyness.props;
    state.counters["frame_us"] = benchmark::Counter(frameSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["box2d_us"] = benchmark::Counter(box2dSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["frame_per_box2d"] = box2dSeconds > 0.0 ? frameSeconds / box2dSeconds : 0.0;
}
BENCHMARK(BM_BusiestLevelAtItsPeak)->Iterations(kPeakFrames)->Unit(benchmark::kMicrosecond);

} // namespace
