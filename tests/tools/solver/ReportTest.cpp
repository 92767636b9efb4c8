/*
 * Checks two pieces that need no level to be played: the parser that turns level names into a
 * list, and the report that a solver run is merged into and printed from. The reports are filled
 * in by hand, merged once into nothing and then again into that result, so the second merge has
 * both a level to replace and one to add. The table is printed from the same two reports.
 */
#include "DifficultyReport.h"
#include "LevelList.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(LevelList, NamesLevelsOneByOneAndInRanges)
{
    // Numbers come back sorted and without repeats, so "7,1,3-4,3" gives 1, 3, 4, 7. One bad part
    // refuses the whole text.
    struct Case
    {
        const char* text;
        std::optional<std::vector<int>> levels;
    };
    const Case cases[] = {
        {"3", std::vector<int>{3}},
        {"1-4", std::vector<int>{1, 2, 3, 4}},
        {"7,1,3-4,3", std::vector<int>{1, 3, 4, 7}},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"5-2", std::nullopt},
        {"1-", std::nullopt},
        {"a", std::nullopt},
        {"2,,3", std::nullopt},
        {"1-99999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(solver::ParseLevels(c.text), c.levels) << c.text;
}

TEST(DifficultyReport, ANewRunReplacesItsLevelsAndKeepsTheOthers)
{
    solver::LevelReport two;
    two.level = 2;
    two.solved = true;
    two.winner = solver::Candidate{"ramp", {}};
    two.jitterWinShare = 0.9166;
    two.shiftWinShare = 0.75;
    // 50 wins of 200 make the 0.25 expected as familyWinShare and the 25.0% in the table.
    two.familyCandidates = 200;
    two.familyWins = 50;
    solver::LevelReport five;
    five.level = 5;
    five.reason = "no stroke tried wins";
    const nlohmann::json before = solver::MergeReport(nullptr, "tumbla", {five});
    five.familyCandidates = 10;
    // Level 5 is passed first but expected second, as the merged list is ordered by level.
    const nlohmann::json after = solver::MergeReport(before, "tumbla", {five, two});

    ASSERT_EQ(after["levels"].size(), 2u);
    EXPECT_EQ(after["levels"][0]["level"], 2);
    EXPECT_EQ(after["levels"][0]["family"], "ramp");
    EXPECT_DOUBLE_EQ(after["levels"][0]["familyWinShare"].get<double>(), 0.25);
    // Shares are stored to three decimals: 0.9166 becomes 0.917.
    EXPECT_DOUBLE_EQ(after["levels"][0]["jitterWinShare"].get<double>(), 0.917);
    EXPECT_DOUBLE_EQ(after["levels"][0]["shiftWinShare"].get<double>(), 0.75);
    EXPECT_EQ(after["levels"][1]["familyCandidates"], 10);
    // Another mode's report, or one that is not a report, is not merged into.
    EXPECT_EQ(solver::MergeReport(before, "hivora", {two})["levels"].size(), 1u);
    EXPECT_EQ(solver::MergeReport(nlohmann::json::array({1, 2}), "tumbla", {two})["levels"].size(), 1u);

    std::ostringstream table;
    solver::PrintTable(table, {two, five});
    EXPECT_NE(table.str().find("no stroke tried wins"), std::string::npos);
    EXPECT_NE(table.str().find("25.0%"), std::string::npos);
}
