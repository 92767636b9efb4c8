/*
 * Covers how strokes are made and how they are stored. The shape families and the geometry helpers
 * have to give strokes that stay inside the play area, keep to the stroke rules and have
 * coordinates in whole hundredths. The script functions have to write such a stroke as JSON, read
 * it back unchanged, spare a file that is already there and refuse malformed input with a reason.
 * File tests work in a temporary directory of their own.
 */
#include "Geometry.h"
#include "ShapeFamilies.h"
#include "StrokeFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// The order is lowest x, highest x, lowest y, highest y.
const solver::PlayArea kArea{-3.8, 3.8, -4.8, 5.5};

// The tolerance is needed because most decimals have no exact double: 0.29 * 100 comes out just
// under 29.
bool Hundredths(double v)
{
    return std::abs(v * 100 - std::round(v * 100)) < 1e-6;
}

// The path depends on the process id alone, so a test may hold only one at a time: a second would
// empty the first one's directory, and either destructor removes it for both.
class TempDir
{
public:
    TempDir() : path(fs::temp_directory_path() / ("solver-test-" + std::to_string(::getpid())))
    {
        // An earlier process with the same id may have left files behind, and a leftover stroke
        // would change what saving does.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

} // namespace

TEST(ShapeFamilies, EveryFamilyAppearsInsideTheAreaWithinTheRulesAndInTheSameOrderEachTime)
{
    const solver::StrokeRules rules;
    const std::vector<solver::Candidate> candidates = solver::ShapeFamilies(kArea, rules);
    std::map<std::string, int> families;
    for (const solver::Candidate& c : candidates) {
        ++families[c.family];
        ASSERT_GE(c.stroke.points.size(), 2u);
        EXPECT_GE(c.stroke.Length(), rules.minLength);
        EXPECT_LE(c.stroke.Length(), rules.maxLength);
        EXPECT_GT(c.stroke.duration, 0.0);
        for (const solver::Point& p : c.stroke.points) {
            EXPECT_TRUE(kArea.Contains(p)) << c.family << " " << p.x << "," << p.y;
            EXPECT_TRUE(Hundredths(p.x) && Hundredths(p.y)); // stored exactly as played
        }
    }
    // Indexing the map gives 0 for a family that never appeared, so the check fails with its name.
    for (const char* family : {"drop", "ramp", "hook", "cup", "lever", "bar", "ring"})
        EXPECT_GT(families[family], 0) << family;

    const std::vector<solver::Candidate> again = solver::ShapeFamilies(kArea, rules);
    ASSERT_EQ(again.size(), candidates.size());
    // One stroke from the middle of the list stands for the order; the index needs more than 100
    // candidates.
    EXPECT_EQ(again[100].stroke.points.back().y, candidates[100].stroke.points.back().y);

    const std::vector<solver::Candidate> coarse = solver::ShapeFamilies(kArea, rules, {2, 2});
    EXPECT_LT(coarse.size(), candidates.size() / 5);
}

TEST(ShapeFamilies, AnInkLimitLeavesOutTheLongerShapes)
{
    solver::StrokeRules rules;
    // In this area every bar is longer than 2, so the limit has to remove that whole family.
    rules.ink = 2.0;
    for (const solver::Candidate& c : solver::ShapeFamilies(kArea, rules)) {
        EXPECT_LE(c.stroke.Length(), 2.0) << c.family;
        EXPECT_NE(c.family, "bar");
    }
}

TEST(Geometry, AStrokeIsSampledEvenlyAndKeptInsideTheArea)
{
    const solver::StrokeRules rules;
    // The start lies outside the area and is expected on its left edge, at -3.8, while the end is
    // already inside and stays.
    const solver::Stroke stroke = solver::MakeStroke({{-10, 0}, {3, 0}}, kArea, rules);
    EXPECT_DOUBLE_EQ(stroke.points.front().x, -3.8);
    EXPECT_DOUBLE_EQ(stroke.points.back().x, 3.0);
    // Rounding to hundredths can move each of two neighbours by 0.005, so a step may exceed the
    // spacing by 0.01.
    for (size_t i = 1; i < stroke.points.size(); ++i)
        EXPECT_LE(stroke.points[i].x - stroke.points[i - 1].x, rules.pointSpacing + 0.01);
    EXPECT_GE(stroke.duration, 0.3);
    EXPECT_LE(stroke.duration, 1.0);

    std::mt19937 random(3);
    // The stroke starts right in the area's top right corner, where jitter of up to 0.2 would
    // leave the area unless it is clamped.
    const solver::Stroke edge{{{3.8, 5.5}, {3.7, 5.4}}, 0.5};
    for (int i = 0; i < 20; ++i)
        for (const solver::Point& p : solver::Jitter(edge, 0.2, kArea, random).points)
            EXPECT_TRUE(kArea.Contains(p));
}

TEST(StrokeFile, AStoredStrokeReadsBackAsTheStoredScriptsDo)
{
    TempDir dir;
    const solver::Stroke stroke{{{-1.39, -3.94}, {-1.09, -3.94}, {-0.79, -3.9}}, 0.3};
    const fs::path file = dir.path / "level-1.json";
    // 0.5 is stored as the action's time "t"; false means that an existing file is not
    // overwritten.
    ASSERT_EQ(solver::SaveStrokeScript(file, stroke, 0.5, false), solver::SaveResult::Written);

    std::string error;
    const nlohmann::json script = nlohmann::json::parse(std::ifstream(file));
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(script[0]["action"], "stroke");
    EXPECT_EQ(script[0]["t"], 0.5);
    const std::optional<solver::Stroke> back = solver::ParseStrokeScript(script, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->points.size(), 3u);
    // Exact comparison works because the JSON library writes doubles with enough digits to read
    // the same value back.
    EXPECT_EQ(back->points[2].y, -3.9);
    EXPECT_EQ(back->duration, 0.3);

    // A shipped stroke reads the same way.
    const std::optional<solver::Stroke> shipped = solver::ParseStrokeScript(
        nlohmann::json::parse(std::ifstream(fs::path(TUMBLA_STROKES_DIR) / "level-4.json")), error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_EQ(shipped->points.size(), 17u);
}

TEST(StrokeFile, AnExistingStrokeIsKeptUnlessOverwriteIsAsked)
{
    TempDir dir;
    const fs::path file = dir.path / "level-2.json";
    // The text is deliberately not JSON, so it is kept because the file exists, not because it
    // holds a valid stroke. The temporary stream closes at the end of the statement, so the text
    // is on disk before the save.
    std::ofstream(file) << "proven";
    const solver::Stroke stroke{{{0, 0}, {1, 0}}, 0.4};
    EXPECT_EQ(solver::SaveStrokeScript(file, stroke, 0.5, false), solver::SaveResult::Kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(std::ifstream(file).rdbuf()), {}), "proven");
    EXPECT_EQ(solver::SaveStrokeScript(file, stroke, 0.5, true), solver::SaveResult::Written);
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(file))[0]["world"][1][0], 1);
    // No partly written file may stay beside the finished one.
    EXPECT_FALSE(fs::exists(dir.path / "level-2.json.part"));
}

TEST(StrokeFile, MalformedScriptsAreRefusedWithTheReason)
{
    // One fault each, in order: no list around the action, another action, a single point, a
    // coordinate that is not a number, a negative duration.
    const char* cases[] = {
        R"({"action": "stroke"})",
        R"([{"action": "press", "world": [0, 0]}])",
        R"([{"action": "stroke", "world": [[0, 0]]}])",
        R"([{"action": "stroke", "world": [[0, 0], [1, "a"]]}])",
        R"([{"action": "stroke", "world": [[0, 0], [1, 1]], "duration": -1}])",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(solver::ParseStrokeScript(nlohmann::json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
