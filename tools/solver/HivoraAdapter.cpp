/*
 * Plays strokes on one Hivora level by running the real scene headless and listening to its trace
 * events. Load reads the template into the layout that the rules, families and misses are built
 * from, so it must come before them. Play and Rate both go through PlayOnce, which prepares a
 * fresh folder, unlocks the level, runs the game and turns the events into an outcome, progress,
 * stars and ink left.
 */
#include "HivoraAdapter.h"

#include "HivoraFamilies.h"

#include "app/GameSetup.h"

#include "engine/prefs/DataDir.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/services/Trace.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace solver {

HivoraAdapter::HivoraAdapter(std::string contentDir, double seconds)
    : mContentDir(contentDir.empty() ? app::DefaultContentDir() : std::move(contentDir)), mSeconds(seconds),
      mFolder("hivora-solve")
{}

HivoraAdapter::~HivoraAdapter() = default;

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
    // The members change only after the layout has been read in full, so a failed load leaves the
    // earlier level and layout in place.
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
    // Seed 1 is also the default of a Trial, so the rating replays what such a trial played.
    const Played played = PlayOnce(stroke, 1);
    if (played.result.outcome != Outcome::Win)
        return std::nullopt;
    // The game reports the ink left, the rating the ink spent: 0.35 left gives 0.65.
    return WinRating{std::clamp(1.0 - played.inkLeft, 0.0, 1.0), played.stars};
}

HivoraAdapter::Played HivoraAdapter::PlayOnce(const Stroke& stroke, uint32_t seed)
{
    // Fresh empties the data folder, so it has to run before the unlocked level is stored there;
    // after it, the value would be wiped. Level 3 is stored as 2.
    const app::RunOptions options = mFolder.Fresh("Hivora", mContentDir, stroke, kStrokeStart, seed);
    // The furthest unlocked level is the one the Hivora scene starts.
    engine::SqlitePrefsStore::Open(engine::PrefsFilePath(options.dataDir))
        ->Set("pass_level", engine::PrefValue{static_cast<std::int32_t>(mLevel - 1)});

    Played out;
    std::string result;
    // -1 means not seen yet, as 0.0 could be a real time. The first event of each kind counts and
    // later ones are ignored.
    double drawn = -1.0;
    double hit = -1.0;
    // The listener writes to this function's locals by reference, so it must be removed before
    // they go out of scope.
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
    // The run stops at the level's result, or after mSeconds with `result` still empty.
    RunHeadless(options, mSeconds, [&] { return !result.empty(); });
    engine::Trace::RemoveListener(listener);

    if (result == "WIN") {
        out.result = {Outcome::Win, 1.0};
    } else {
        // A hit counts as a loss even when time ran out before a result; with neither, the outcome
        // keeps its default. Drawn at 1.5 and hit at 5.5 gives a progress of 0.4, and the cap of
        // 0.95 keeps every loss under a win's 1.0.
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
