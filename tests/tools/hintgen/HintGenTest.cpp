/*
 * Tests how level hints are generated from recorded strokes: which file names count, which points
 * are taken from a script, and a whole run over a temporary content tree. The last test runs the
 * generator twice with a hand edit in between, because regeneration must neither add a second hint
 * to the level nor lose the edit.
 */
#include "HintGen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using nlohmann::json;

TEST(HintGen, OnlyAWinningStrokeFileNamesALevel)
{
    // Zero means that the file names no level, so level-0.json is refused as well. The match
    // covers the whole name and its case: a suffix such as -miss or .bak rules a file out.
    const std::vector<std::pair<std::string, int>> cases = {
        {"level-1.json", 1}, {"level-12.json", 12}, {"level-1-miss.json", 0}, {"level-0.json", 0},
        {"level-x.json", 0}, {"Level-3.json", 0},   {"level-4.json.bak", 0}};
    for (const auto& [name, level] : cases)
        EXPECT_EQ(hintgen::LevelOfStrokeFile(name), level) << name;
}

TEST(HintGen, TheMarkersAreTheFirstWorldStrokesPoints)
{
    std::string error;
    // The click is passed over and the second stroke is ignored, which leaves the points (1, 2)
    // and (3, 4.5).
    const auto points = hintgen::StrokePoints(json::parse(R"([{"t": 0.2, "action": "click", "target": "X"},
                        {"t": 0.5, "action": "stroke", "world": [[1, 2], [3, 4.5]], "duration": 0.6},
                        {"t": 2, "action": "stroke", "world": [[9, 9], [8, 8]]}])"),
                                              error);
    ASSERT_TRUE(points) << error;
    ASSERT_EQ(points->size(), 2u);
    EXPECT_FLOAT_EQ((*points)[1].y, 4.5f);
    // In order: a script that is no array, an empty one, a stroke in screen coordinates, a stroke
    // of a single point, and a coordinate that is not a number.
    for (const char* bad :
         {R"({"t": 1})", R"([])", R"([{"action": "stroke", "screen": [[1, 2], [3, 4]]}])",
          R"([{"action": "stroke", "world": [[1, 2]]}])", R"([{"action": "stroke", "world": [[1, "a"], [3, 4]]}])"}) {
        error.clear();
        EXPECT_FALSE(hintgen::StrokePoints(json::parse(bad), error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(HintGen, ALevelGetsItsHintOnceAndKeepsItsKindOnRegeneration)
{
    const auto root = std::filesystem::temp_directory_path() / ("hintgen-" + std::to_string(::getpid()));
    // Leftovers of an earlier process with the same id would change the counts below.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "strokes");
    std::filesystem::create_directories(root / "content/Level");
    std::ofstream(root / "strokes/level-2.json") << R"([{"t": 0.5, "action": "stroke", "world": [[0, 0], [2, 1]]}])";
    std::ofstream(root / "strokes/level-2-miss.json")
        << R"([{"t": 0.5, "action": "stroke", "world": [[5, 5], [6, 6]]}])";
    std::ofstream(root / "strokes/level-3.json") << "[]";
    std::ofstream(root / "content/Level/Level 2.json") << "// a level\n{\"name\": \"Level 2\", \"children\": []}\n";

    hintgen::Report report = hintgen::Run(root / "strokes", root / "content");
    // The miss file for level 2 is neither written nor reported; the empty script for level 3 is
    // the one problem.
    EXPECT_EQ(report.written, 1);
    ASSERT_EQ(report.problems.size(), 1u) << "level 3 has no stroke";
    const auto levelText = [&] {
        std::ifstream in(root / "content/Level/Level 2.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string once = levelText();
    EXPECT_NE(once.find("Level/Hints/Hint 2"), std::string::npos);

    const auto hintFile = root / "content/Level/Hints/Hint 2.json";
    std::ifstream in(hintFile);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // The 6 characters replaced are HINT with its quotes. This stands for a change of kind made by
    // hand, and the replace throws if the generated file holds no such text.
    text.replace(text.find("\"HINT\""), 6, "\"TUTORIAL\"");
    std::ofstream(hintFile) << text;
    report = hintgen::Run(root / "strokes", root / "content");
    EXPECT_EQ(levelText(), once);
    std::ifstream again(hintFile);
    const std::string regenerated(std::istreambuf_iterator<char>(again), {});
    EXPECT_NE(regenerated.find("\"TUTORIAL\""), std::string::npos);
    // The generated file starts with a line that is not JSON, and this parse accepts no comments,
    // so parsing begins at the first line break.
    const json hint = json::parse(regenerated.substr(regenerated.find('\n')));
    const json& markers = hint["children"].back()["children"];
    ASSERT_EQ(markers.size(), 2u);
    // The stroke's second point, (2, 1), becomes a position with z = 0.
    EXPECT_EQ(markers[1]["position"], json({2, 1, 0}));
    std::filesystem::remove_all(root);
}
