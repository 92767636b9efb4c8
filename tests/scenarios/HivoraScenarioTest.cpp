/*
 * Plays whole Hivora levels from scripted input and checks the traced events, the live game state
 * and the stored progress. A scenario builds a ScenarioRun, picks its level with StartAt, sets
 * flags or callbacks, then plays, and the checks read the ScenarioTrace that comes back. Three
 * suites run once per level template found in the content, while the single tests cover the flow
 * between levels, seeding, template choice, the hint button and the mode switch. Levels count from
 * 1 in file names and parameters, but from 0 in traced indices and stored progress.
 */
#include "ScenarioRun.h"

#include "game/hivora/actors/LevelController.h"
#include "game/hivora/flow/GameManager.h"

#include "engine/content/JsonReader.h"
#include "engine/content/Resources.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using scenarios::ScenarioRun;
using scenarios::ScenarioTrace;

namespace fs = std::filesystem;

namespace {

std::vector<int> HivoraLevels()
{
    // The numbers come from the templates themselves, so a new Level-N file joins all three suites
    // and needs its own winning and miss strokes. The template test also takes the last number as
    // the highest, which relies on ascending order.
    return ScenarioRun::TemplateNumbers("Levels", "Level-");
}

// The stars a stored winning stroke was proven to earn, recorded in its stroke action (the
// game ignores the field); 0 when it records none, which no win matches.
int ExpectedStars(int level)
{
    // A missing or empty file makes the parser throw, so the test fails instead of passing for 0
    // stars.
    const nlohmann::json script = nlohmann::json::parse(
        std::ifstream(ScenarioRun::StrokesDir() / ("hivora-level-" + std::to_string(level) + ".json")));
    // The first stroke action decides, even when it records no stars; later strokes are not looked
    // at.
    for (const auto& action : script)
        if (action.value("action", "") == "stroke")
            return action.value("stars", 0);
    return 0;
}

// The Hivora scene, starting at `level` (from 1): the furthest unlocked level is the one played.
void StartAt(ScenarioRun& run, int level)
{
    run.SetScene("Hivora");
    // The preference counts from 0: level 1 stores 0 and level 12 stores 11.
    run.SetPref("pass_level", level - 1);
}

std::string Describe(const ScenarioTrace& trace)
{
    std::string out;
    // Log events are left out so that a failure message shows only the game's own events.
    for (const auto& e : trace.events)
        if (e["type"] != "log")
            out += e.dump() + "\n";
    return out;
}

std::set<std::string> KeysWritten(const ScenarioTrace& trace)
{
    // Only the names are kept, so a key written several times counts once and its value is not
    // checked.
    std::set<std::string> keys;
    for (const auto& e : trace.Of("pref_set"))
        keys.insert(e["key"].get<std::string>());
    return keys;
}

} // namespace

class HivoraLevel : public ::testing::TestWithParam<int>
{};

TEST_P(HivoraLevel, TheStoredStrokeShieldsEveryPetAndWinsItsStars)
{
    const int level = GetParam();
    // Stops before the run, since 0 stars means that there is nothing to compare the win with.
    ASSERT_GT(ExpectedStars(level), 0) << "the stored winning stroke records no \"stars\"";
    ScenarioRun run("hivora-win-" + std::to_string(level));
    StartAt(run, level);
    // Both start at -1 so that an event that never comes fails the checks below: no length lies
    // within 5% of -1, and the expected stars are above 0.
    double shownLength = -1.0;
    int starsShown = -1;
    // The line length and the lit stars are read from the running game at the moment of an event:
    // the length when the stroke ends, the stars when the countdown reaches 5, after the drawing
    // is over.
    run.onEvent = [&](const nlohmann::json& e) {
        Hivora::GameManager* game = Hivora::GameManager::Instance.Get();
        if (e["type"] == "stroke_end")
            shownLength = game->GetLineLenght();
        if (e["type"] == "countdown" && e["value"] == 5)
            starsShown = static_cast<int>(std::count_if(game->starLst.begin(), game->starLst.end(),
                                                        [](const auto& star) { return star->activeSelf(); }));
    };
    const ScenarioTrace trace = run.PlayStroke("hivora-level-" + std::to_string(level) + ".json", 14.0);

    ASSERT_EQ(trace.exitCode, 0);
    const auto load = trace.First("hivora_level_load");
    // First gives null when no such event was traced, and indexing that would throw, so the test
    // stops here.
    ASSERT_FALSE(load.is_null());
    EXPECT_EQ(load["index"], level - 1);
    EXPECT_EQ(load["template"], "Levels/Level-" + std::to_string(level));
    EXPECT_EQ(trace.Result(), "WIN") << Describe(trace);
    EXPECT_EQ(trace.Count("pet_hit"), 0u) << Describe(trace);
    const auto result = trace.First("level_result");
    EXPECT_EQ(result["mode"], "Hivora");
    EXPECT_EQ(result["stars"], ExpectedStars(level));
    EXPECT_GT(trace.First("bee_spawn")["count"].get<int>(), 0);

    const std::set<std::string> keys = KeysWritten(trace);
    // The star key uses the index from 0, so winning level 4 must write level_3.
    for (const std::string& key : {"level_" + std::to_string(level - 1), std::string("pass_level"),
                                   std::string("game_coin"), std::string("current_level"), std::string("start_game")})
        EXPECT_TRUE(keys.count(key)) << key;

    // The ink bar, the counted ink and the drawn line are one measure, in world units.
    const auto end = trace.First("stroke_end");
    const auto complete = trace.First("draw_complete");
    // Ink left and bar fill are complements: a fill of 0.3 must come with 0.7 of the ink left.
    EXPECT_NEAR(complete["inkLeft"].get<double>(), 1.0 - end["fill"].get<double>(), 1e-4);
    EXPECT_NEAR(shownLength, end["length"].get<double>(), 0.05 * end["length"].get<double>());
    EXPECT_EQ(starsShown, ExpectedStars(level)) << "the stars on screen follow the ink";
}

// A winning stroke is not a knife-edge: moved a little any way, it still wins every star.
TEST_P(HivoraLevel, TheStoredStrokeStillWinsWhenShiftedSlightly)
{
    const int level = GetParam();
    const nlohmann::json stored = nlohmann::json::parse(
        std::ifstream(ScenarioRun::StrokesDir() / ("hivora-level-" + std::to_string(level) + ".json")));
    // One step of 0.05 world units each way along each axis, every one played as a run of its own.
    const struct
    {
        double dx, dy;
    } shifts[] = {{0.05, 0.0}, {-0.05, 0.0}, {0.0, 0.05}, {0.0, -0.05}};
    for (const auto& shift : shifts) {
        SCOPED_TRACE(std::to_string(shift.dx) + ", " + std::to_string(shift.dy));
        // Each shift starts from a fresh copy; shifting the same script again would add the
        // offsets up.
        nlohmann::json script = stored;
        // The whole stroke moves without changing shape or length, so the ink used stays the same:
        // with the first shift, [1.0, 2.0] becomes [1.05, 2.0].
        for (auto& entry : script)
            for (auto& point : entry["world"])
                point = {point[0].get<double>() + shift.dx, point[1].get<double>() + shift.dy};
        ScenarioRun run("hivora-shift-" + std::to_string(level));
        StartAt(run, level);
        const ScenarioTrace trace = run.Play(script, 14.0);
        EXPECT_EQ(trace.Result(), "WIN");
        EXPECT_EQ(trace.First("level_result")["stars"], ExpectedStars(level));
    }
}

// The name generator ends each test name in its level number, such as Level3, so that a single
// level can be filtered and a failure names its level.
INSTANTIATE_TEST_SUITE_P(EveryLevel, HivoraLevel, ::testing::ValuesIn(HivoraLevels()),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

class HivoraHint : public ::testing::TestWithParam<int>
{};

// A level's hint is drawn along a proven stroke: traced by hand over its dots, at a player's pace
// of about four units a second, it wins.
TEST_P(HivoraHint, DrawingAlongTheHintWins)
{
    const int level = GetParam();
    std::ifstream in(fs::path(TUMBLA_CONTENT_DIR) / "Levels" / ("Level-" + std::to_string(level) + ".json"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json root;
    std::string error;
    ASSERT_TRUE(engine::JsonReader::Parse(text, root, error)) << error;
    nlohmann::json world = nlohmann::json::array();
    double length = 0.0;
    for (const auto& child : root["children"])
        if (child.value("name", "") == "Hint")
            for (const auto& dot : child["children"]) {
                // Dot positions are in the template's own units, while the script's "world" points
                // are in world units, hence the scaling before both the measuring and the drawing.
                const double x = dot["position"][0].get<double>() * Hivora::GameManager::LEVEL_SCALE;
                const double y = dot["position"][1].get<double>() * Hivora::GameManager::LEVEL_SCALE;
                // Adds up the segments between neighbouring dots; the first dot has no predecessor
                // and adds nothing. Dots scaled to (0,0), (3,0) and (3,4) give 3 + 4 = 7.
                if (!world.empty())
                    length += std::hypot(x - world.back()[0].get<double>(), y - world.back()[1].get<double>());
                world.push_back({x, y});
            }
    ASSERT_GE(world.size(), 2u) << "the level has no hint to draw";
    ScenarioRun run("hivora-hint-" + std::to_string(level));
    StartAt(run, level);
    // A quarter second per unit gives the four units a second: a length of 7 takes 1.75 s. The
    // clamp holds below 1.2 units, at 0.3 s, and above 12 units, at 3 s, where the pen moves
    // faster than that pace.
    const nlohmann::json script = {
        {{"t", 0.5}, {"action", "stroke"}, {"world", world}, {"duration", std::clamp(0.25 * length, 0.3, 3.0)}}};
    const ScenarioTrace trace = run.Play(script, 14.0);
    EXPECT_EQ(trace.Result(), "WIN") << Describe(trace);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HivoraHint, ::testing::ValuesIn(HivoraLevels()),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

class HivoraMiss : public ::testing::TestWithParam<int>
{};

TEST_P(HivoraMiss, AStrokeThatShieldsNothingLetsABeeThroughAndLoses)
{
    const int level = GetParam();
    ScenarioRun run("hivora-miss-" + std::to_string(level));
    StartAt(run, level);
    const ScenarioTrace trace = run.PlayStroke("hivora-level-" + std::to_string(level) + "-miss.json", 14.0);

    ASSERT_EQ(trace.exitCode, 0);
    // Exactly one hit: the first one decides the level, and no later bee may be counted after it.
    ASSERT_EQ(trace.Count("pet_hit"), 1u) << Describe(trace);
    EXPECT_EQ(trace.First("pet_hit")["by"], "bee");
    EXPECT_EQ(trace.Result(), "LOSE") << Describe(trace);
    // The hit has to come before the result, which shows that it caused the loss.
    EXPECT_LT(trace.TimeOf("pet_hit"), trace.TimeOf("level_result"));
    EXPECT_EQ(trace.Count("level_result"), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HivoraMiss, ::testing::ValuesIn(HivoraLevels()),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

// The pen of level 12 carries a drawing trigger: meeting a pet decides the level as a loss,
// traced and answered like any other, instead of leaving it undecided.
TEST(HivoraFlow, APenThatMeetsAPetLosesTheLevel)
{
    ScenarioRun run("hivora-touch");
    StartAt(run, 12);
    const ScenarioTrace trace = run.PlayStroke("hivora-level-12-touch.json", 6.0);

    ASSERT_EQ(trace.Count("pet_hit"), 1u) << Describe(trace);
    // The cause matters here, as a bee reaching the pet would lose the level too.
    EXPECT_EQ(trace.First("pet_hit")["by"], "drawing");
    EXPECT_EQ(trace.Result(), "LOSE");
}

TEST(HivoraFlow, TheCountdownReadsNineToZeroAndNextPlaysTheFollowingLevel)
{
    ScenarioRun run("hivora-next");
    StartAt(run, 1);
    // The run has to go on past the win, or the click on Next would never be played.
    run.stopAtResult = false;
    // Index 1 is level 2, so the run ends as soon as the following level loads.
    run.stopWhen = [](const nlohmann::json& e) { return e["type"] == "hivora_level_load" && e["index"] == 1; };
    nlohmann::json script = nlohmann::json::parse(std::ifstream(ScenarioRun::StrokesDir() / "hivora-level-1.json"));
    // The click is added to the winning stroke's script, late enough for the countdown to have run
    // out and the result to be on screen.
    script.push_back({{"t", 13.5}, {"action", "click"}, {"target", "ButtonNext"}});
    const ScenarioTrace trace = run.Play(script, 16.0);

    std::vector<int> shown;
    for (const auto& e : trace.Of("countdown"))
        shown.push_back(e["value"]);
    // The exact list also fails on a value that is skipped, repeated or out of order.
    EXPECT_EQ(shown, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(trace.Result(), "WIN");
    const auto loads = trace.Of("hivora_level_load");
    // One load at the start and one after the click; the check also guards the access to loads[1].
    ASSERT_EQ(loads.size(), 2u) << Describe(trace);
    EXPECT_EQ(loads[1]["template"], "Levels/Level-2");
}

TEST(HivoraFlow, TheSameSeedGivesTheSameTrace)
{
    auto play = [](const std::string& name) {
        ScenarioRun run(name);
        StartAt(run, 3);
        run.SetSeed(7);
        std::vector<std::string> lines;
        // Whole events are compared, their times included, so a shift in timing fails as much as a
        // different outcome.
        for (const auto& e : run.PlayStroke("hivora-level-3.json", 14.0).events)
            if (e["type"] != "log")
                lines.push_back(e.dump());
        return lines;
    };
    EXPECT_EQ(play("hivora-seed-a"), play("hivora-seed-b"));
}

TEST(HivoraFlow, LevelsFromFiftyOnReplayOneStoredTemplateFromThreeOn)
{
    // No ScenarioRun is built here, so the content root and a preference store must be set before
    // the first GetLevel.
    engine::Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    const int highest = HivoraLevels().back();
    for (int index : {50, 120, 299, 300}) {
        const int first = Hivora::GameManager::GetLevel(index);
        EXPECT_GE(first, 3) << index;
        EXPECT_LE(first, highest) << index;
        // A second call must return the same template, which the key checked next keeps; that key
        // has no underscore, unlike the star keys such as level_50.
        EXPECT_EQ(Hivora::GameManager::GetLevel(index), first) << index;
        EXPECT_TRUE(engine::PlayerPrefs::HasKey("level" + std::to_string(index)));
    }
    // Low indices map straight to their own template: index 0 is Level-1.
    EXPECT_EQ(Hivora::GameManager::GetLevel(0), 1);
    EXPECT_EQ(Hivora::GameManager::GetLevel(highest - 1), highest);

    // A template that is not there plays the highest one below it, with a log line.
    const fs::path partial = fs::temp_directory_path() / "hivora-partial-content";
    // Files left by an interrupted run would make copy_file fail, as it refuses to overwrite.
    fs::remove_all(partial);
    fs::create_directories(partial / "Levels");
    for (const char* file : {"Level-1.json", "Level-3.json"})
        fs::copy_file(fs::path(TUMBLA_CONTENT_DIR) / "Levels" / file, partial / "Levels" / file);
    engine::Resources::SetContentRoot(partial);
    // Only templates 1 and 3 exist here: index 1 asks for Level-2 and falls back to 1, index 6
    // asks for Level-7 and falls back to 3.
    EXPECT_EQ(Hivora::GameManager::GetLevel(1), 1);
    EXPECT_EQ(Hivora::GameManager::GetLevel(6), 3);
    // The content root is shared by the whole process, so it is put back before the directory it
    // points to is removed.
    engine::Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
    fs::remove_all(partial);
    engine::PlayerPrefs::SetStore(nullptr);
}

// Level 1 shows its hint from the start; later levels show theirs after a rewarded advertisement.
// The button is pressed once the mediation is set up and its first rewarded card has loaded
// (about 1 s in); the simulated card counts down 5 s and grants its reward.
TEST(HivoraFlow, TheHintButtonShowsTheHintAfterARewardedAdvertisement)
{
    ScenarioRun run("hivora-hint");
    StartAt(run, 2);
    // A result must not end the run before the second sample at 7.5 s.
    run.stopAtResult = false;
    std::vector<bool> hintShown;
    // The key presses serve as probes: each scripted one records whether the hint is active at
    // that moment.
    run.onEvent = [&](const nlohmann::json& e) {
        if (e["type"] == "script" && e["action"] == "key")
            hintShown.push_back(Hivora::GameManager::Instance->CurrentLevelController()->hint->activeSelf());
    };
    // The first probe comes before the click. The second leaves a margin: a click at 1.5 s plus
    // the 5 s card ends at about 6.5 s.
    const nlohmann::json script = {
        {{"t", 0.3}, {"action", "key"}, {"key", "Space"}},
        {{"t", 1.5}, {"action", "click"}, {"target", "ButtonHint"}},
        {{"t", 7.5}, {"action", "key"}, {"key", "Space"}},
    };
    const ScenarioTrace trace = run.Play(script, 8.0);

    EXPECT_EQ(hintShown, (std::vector<bool>{false, true}));
    ASSERT_EQ(trace.Count("ad_request"), 1u);
    EXPECT_EQ(trace.First("ad_request")["format"], "rewarded");
}

TEST(HivoraFlow, TheModeButtonsLoadTheOtherModeByName)
{
    ScenarioRun run("hivora-mode-switch");
    run.stopAtResult = false;
    // The home view offers the other mode past the early levels ("ads_local_show", 3 by default).
    run.SetPref("WM_LEVEL", 5);
    run.SetPlayLevel(5);
    const nlohmann::json script = {
        {{"t", 0.5}, {"action", "click"}, {"target", "BtnMode"}},
        {{"t", 1.5}, {"action", "click"}, {"target", "ButtonGamePlay"}},
    };
    const ScenarioTrace trace = run.Play(script, 2.5);

    std::vector<std::string> scenes;
    for (const auto& e : trace.Of("scene_load"))
        scenes.push_back(e["scene"]);
    // The first entry is the scene the run starts in; the two clicks add the other two.
    EXPECT_EQ(scenes, (std::vector<std::string>{"GamePlay", "Hivora", "GamePlay"})) << Describe(trace);
}
