#include "TumblaAdapter.h"

#include "StrokeFile.h"

#include "app/GameSetup.h"
#include "app/RunSession.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "game/tumbla/flow/GameManager.h"

#include <unistd.h>

#include <cmath>
#include <fstream>

namespace fs = std::filesystem;

namespace solver {

namespace {

// Every play opens, writes and closes a store, which waits for the disk at each commit: in
// memory (/dev/shm) that wait is gone and a play costs what the game costs.
fs::path ScratchRoot()
{
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

} // namespace

TumblaAdapter::TumblaAdapter(std::string contentDir, double seconds)
    : mContentDir(contentDir.empty() ? app::DefaultContentDir() : std::move(contentDir)), mSeconds(seconds),
      mDir(ScratchRoot() / ("tumbla-solve-" + std::to_string(::getpid())))
{
    fs::remove_all(mDir);
    fs::create_directories(mDir);
}

TumblaAdapter::~TumblaAdapter()
{
    std::error_code ec;
    fs::remove_all(mDir, ec);
}

bool TumblaAdapter::Load(int level, std::string& error)
{
    const fs::path file = fs::path(mContentDir) / "Level" / ("Level " + std::to_string(level) + ".json");
    if (level < 1 || !fs::exists(file)) {
        error = "there is no level " + std::to_string(level) + " (" + file.string() + ")";
        return false;
    }
    mLevel = level;
    return true;
}

// The camera shows x from -4.45 to 4.45 between the edge walls and y from -7 to 7; the
// ground's top is at -5 and a stroke drawn near the top has nothing above it to meet.
PlayArea TumblaAdapter::Area() const
{
    return {-3.8, 3.8, -4.8, 5.5};
}

StrokeRules TumblaAdapter::Rules() const
{
    return {};
}

PlayResult TumblaAdapter::Play(const Stroke& stroke, uint32_t seed)
{
    const fs::path data = mDir / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path script = mDir / "stroke.json";
    std::ofstream(script) << StrokeScript(stroke, kStrokeStart).dump();

    app::RunOptions options;
    options.headless = true;
    options.scene = "GamePlay";
    options.dataDir = data.string();
    options.contentDir = mContentDir;
    options.scriptPath = script.string();
    options.seed = seed;
    options.level = mLevel;

    size_t enemies = 0;
    size_t broken = 0;
    size_t alliesBroken = 0;
    std::string result;
    engine::Debug::SetConsoleEnabled(false);
    const int listener = engine::Trace::AddListener([&](const nlohmann::json& e) {
        const std::string& type = e["type"].get_ref<const std::string&>();
        if (type == "enemy_break")
            ++broken;
        else if (type == "ally_break")
            ++alliesBroken;
        else if (type == "level_result" && result.empty())
            result = e.value("result", "");
        else if (type == "body_released" && Tumbla::GameManager::Instance)
            enemies = Tumbla::GameManager::Instance->listEnemy.size();
    });
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& manual = *clock;
    const long long frames = static_cast<long long>(std::ceil(mSeconds / options.frameTime));
    app::RunSession(options, std::move(clock), [&](engine::Runtime& runtime, long long& framesRun) {
        runtime.GetOrAddSystem<engine::RenderSystem>().SetDrawOnDemand(true);
        for (; framesRun < frames && result.empty() && !runtime.QuitRequested(); ++framesRun) {
            manual.Advance(options.frameTime);
            runtime.Frame();
        }
        mLastPlaySeconds = static_cast<double>(framesRun) * options.frameTime;
        return 0;
    });
    engine::Trace::RemoveListener(listener);

    PlayResult out;
    // A win that cost a friend is not one the level's replay accepts.
    if (result == "WIN" && alliesBroken == 0)
        out.outcome = Outcome::Win;
    else if (!result.empty())
        out.outcome = Outcome::Lose;
    const double share = enemies > 0 ? static_cast<double>(broken) / static_cast<double>(enemies) : 0.0;
    out.progress = out.outcome == Outcome::Win ? 1.0 : std::min(share, 1.0) * (alliesBroken > 0 ? 0.5 : 1.0);
    return out;
}

} // namespace solver
