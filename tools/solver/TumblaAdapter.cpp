#include "TumblaAdapter.h"

#include "app/GameSetup.h"

#include "engine/services/Trace.h"
#include "game/tumbla/flow/GameManager.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace solver {

TumblaAdapter::TumblaAdapter(std::string contentDir, double seconds)
    : mContentDir(contentDir.empty() ? app::DefaultContentDir() : std::move(contentDir)), mSeconds(seconds),
      mFolder("tumbla-solve")
{}

TumblaAdapter::~TumblaAdapter() = default;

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
    app::RunOptions options = mFolder.Fresh("GamePlay", mContentDir, stroke, kStrokeStart, seed);
    options.level = mLevel;

    size_t enemies = 0;
    size_t broken = 0;
    size_t alliesBroken = 0;
    std::string result;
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
    mLastPlaySeconds = RunHeadless(options, mSeconds, [&] { return !result.empty(); });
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
