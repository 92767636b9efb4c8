#include "HivoraAdapter.h"

#include "HivoraFamilies.h"
#include "StrokeFile.h"

#include "app/GameSetup.h"
#include "app/RunSession.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace fs = std::filesystem;

namespace solver {

namespace {

// In memory (/dev/shm) a play's store commits do not wait for the disk.
fs::path ScratchRoot()
{
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

} // namespace

HivoraAdapter::HivoraAdapter(std::string contentDir, double seconds)
    : mContentDir(contentDir.empty() ? app::DefaultContentDir() : std::move(contentDir)), mSeconds(seconds),
      mDir(ScratchRoot() / ("hivora-solve-" + std::to_string(::getpid())))
{
    fs::remove_all(mDir);
    fs::create_directories(mDir);
}

HivoraAdapter::~HivoraAdapter()
{
    std::error_code ec;
    fs::remove_all(mDir, ec);
}

bool HivoraAdapter::Load(int level, std::string& error)
{
    const fs::path file = HivoraTemplatePath(mContentDir, level);
    if (level < 1 || !fs::exists(file)) {
        error = "there is no Hivora level " + std::to_string(level) + " (" + file.string() + ")";
        return false;
    }
    const std::optional<nlohmann::json> root = ReadTemplateJson(file, error);
    if (!root)
        return false;
    std::optional<HivoraLayout> layout = ReadHivoraLayout(*root, mContentDir, error);
    if (!layout) {
        error = file.string() + ": " + error;
        return false;
    }
    mLayout = std::move(*layout);
    mLevel = level;
    return true;
}

StrokeRules HivoraAdapter::Rules() const
{
    StrokeRules rules;
    rules.ink = mLayout.ink;
    rules.maxLength = mLayout.ink;
    rules.pointSpacing = 0.25;
    return rules;
}

std::vector<Candidate> HivoraAdapter::Families(const FamilyGrid&) const
{
    return HivoraFamilies(mLayout, Rules());
}

std::vector<Candidate> HivoraAdapter::Misses() const
{
    return HivoraMisses(mLayout, Rules());
}

PlayResult HivoraAdapter::Play(const Stroke& stroke, uint32_t seed)
{
    return PlayOnce(stroke, seed).result;
}

std::optional<WinRating> HivoraAdapter::Rate(const Stroke& stroke)
{
    const Played played = PlayOnce(stroke, 1);
    if (played.result.outcome != Outcome::Win)
        return std::nullopt;
    return WinRating{std::clamp(1.0 - played.inkLeft, 0.0, 1.0), played.stars};
}

HivoraAdapter::Played HivoraAdapter::PlayOnce(const Stroke& stroke, uint32_t seed)
{
    const fs::path data = mDir / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    // The furthest unlocked level is the one the Hivora scene starts.
    engine::SqlitePrefsStore::Open(engine::PrefsFilePath(data.string()))
        ->Set("pass_level", engine::PrefValue{static_cast<std::int32_t>(mLevel - 1)});
    const fs::path script = mDir / "stroke.json";
    std::ofstream(script) << StrokeScript(stroke, kStrokeStart).dump();

    app::RunOptions options;
    options.headless = true;
    options.scene = "Hivora";
    options.dataDir = data.string();
    options.contentDir = mContentDir;
    options.scriptPath = script.string();
    options.seed = seed;

    Played out;
    std::string result;
    double drawn = -1.0;
    double hit = -1.0;
    engine::Debug::SetConsoleEnabled(false);
    const int listener = engine::Trace::AddListener([&](const nlohmann::json& e) {
        const std::string& type = e["type"].get_ref<const std::string&>();
        if (type == "draw_complete" && drawn < 0.0) {
            drawn = e.value("time", 0.0);
            out.inkLeft = e.value("inkLeft", 0.0);
        } else if (type == "pet_hit" && hit < 0.0) {
            hit = e.value("time", 0.0);
        } else if (type == "level_result" && result.empty()) {
            result = e.value("result", "");
            out.stars = e.value("stars", 0);
        }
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
        return 0;
    });
    engine::Trace::RemoveListener(listener);

    if (result == "WIN") {
        out.result = {Outcome::Win, 1.0};
    } else {
        if (!result.empty() || hit >= 0.0)
            out.result.outcome = Outcome::Lose;
        // How long the pets held out once the bees were loosed: a wall that keeps them safe
        // longer is closer to one that outlasts the countdown.
        if (drawn >= 0.0 && hit >= drawn)
            out.result.progress = std::clamp((hit - drawn) / kCountdown, 0.0, 0.95);
    }
    return out;
}

} // namespace solver
