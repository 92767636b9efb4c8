/*
 * Checks the difficulty plot from both ends: a JSON report is turned into level points, and a
 * small set of points is painted on a CPU canvas whose pixels are read back. The drawing test
 * takes its sample positions from the plot's own frame, so it follows the layout instead of fixed
 * coordinates.
 */
#include "DifficultyPlot.h"

#include "engine/render/CpuPainter.h"

#include <gtest/gtest.h>

using difficultyplot::LevelPoint;

TEST(DifficultyPlot, ReadsTheReportsLevelsInOrderAndSkipsWhatIsNoLevel)
{
    const nlohmann::json report = nlohmann::json::parse(R"({"mode": "tumbla", "levels": [
        {"level": 3, "solved": false, "familyWinShare": 0.1, "jitterWinShare": 0.5},
        {"level": "two"},
        {"level": 1, "solved": true, "familyWinShare": 7, "jitterWinShare": "a"}]})");
    std::string error;
    // The entry whose level is "two" is dropped without an error, and level 1 comes before level 3
    // although the report lists it later.
    const std::vector<LevelPoint> levels = difficultyplot::ReadLevels(report, error);
    EXPECT_TRUE(error.empty());
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].level, 1);
    EXPECT_DOUBLE_EQ(levels[0].familyWinShare, 1.0); // a share beyond the plot is held to its top
    // A share that is not a number reads as 0 and does not drop the level.
    EXPECT_DOUBLE_EQ(levels[0].jitterWinShare, 0.0);
    EXPECT_FALSE(levels[1].solved);

    EXPECT_TRUE(difficultyplot::ReadLevels(nlohmann::json::array(), error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(DifficultyPlot, EachBarStandsAsHighAsItsLevelIsEasyAndShowsWhetherItIsSolved)
{
    engine::CpuPainter painter(400, 300);
    const std::vector<LevelPoint> levels = {{1, true, 0.8, 1.0}, {2, false, 0.4, 0.0}};
    difficultyplot::DrawPlot(painter, levels);
    // The frame must be asked for with the same painter and level count as the drawing, or the
    // samples miss the bars.
    const difficultyplot::PlotFrame f = difficultyplot::FrameFor(painter, levels.size());

    auto at = [&](size_t bar, double share) {
        return painter.ReadPixel(static_cast<int>(f.BarCentre(bar)) + 8, static_cast<int>(f.HeightOf(share)));
    };
    // Bar 0 is 0.8 high and bar 1 is 0.4, so 0.7 and 0.3 both fall inside their bars.
    const engine::Color solved = at(0, 0.7);
    const engine::Color unsolved = at(1, 0.3);
    EXPECT_GT(solved.g, solved.r);
    EXPECT_GT(unsolved.r, unsolved.g);
    // Above its bar, and away from the curve, is the background.
    const engine::Color above = at(1, 0.6);
    EXPECT_GT(above.r, 0.9f);
    EXPECT_GT(above.g, 0.85f);
}
