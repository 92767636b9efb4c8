/*
 * Tests the Hivora side of the solver from reading a level to solving one. A fixture level written
 * as text feeds the layout reader, the stroke families and the hint writer, which are checked by
 * geometry and text without playing. The adapter tests then load the real first level, play stored
 * strokes on it and run a small search. World and level coordinates differ by the factor 0.8,
 * which explains most of the expected numbers.
 */
#include "HivoraAdapter.h"
#include "HivoraFamilies.h"
#include "HivoraHint.h"
#include "HivoraLayout.h"
#include "Search.h"
#include "StrokeFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

using solver::Outcome;

namespace {

// A level whose pet comes from the pet template, a second pet and a bomb nested under a
// moved, scaled holder, and a hive: every place is read in world units (the level scale 0.8).
const char* kLevel = R"(// a fixture level
{
 "name": "Level-X",
 "components": [{"type": "LevelController", "fields": {"LineLenghLimit": 20}}],
 "children": [
  {"name": "DrawingManager", "components": [{"type": "Hivora.DrawingManager", "fields": {"playArea": [-3, -5, 6, 10]}}]},
  {"template": "Hivora/Pet", "name": "Pet0", "position": [1, -4, 0]},
  {"name": "Holder", "position": [-2, 0, 0], "scale": [2, 2, 1], "children": [
   {"name": "Pet1", "position": [0, -1, 0], "components": [{"type": "Player"}]},
   {"name": "Bomb", "position": [1, 1, 0], "components": [{"type": "BombController"}]}
  ]},
  {"template": "Hivora/Hive", "name": "Hive0", "position": [0, 5, 0]},
  {
   "name": "Hint",
   "children": [
    {"template": "Hivora/HintDot", "name": "H0", "position": [0, 0, 0]}
   ]
  }
 ]
}
)";

// Reads a recorded stroke from the strokes directory. A script that parses as JSON but holds no
// usable stroke fails the test and yields an empty stroke, so the caller still runs to its end.
solver::Stroke Stored(const std::string& file)
{
    std::string error;
    auto stroke = solver::ParseStrokeScript(
        nlohmann::json::parse(std::ifstream(std::filesystem::path(TUMBLA_STROKES_DIR) / file)), error);
    EXPECT_TRUE(stroke) << error;
    return stroke.value_or(solver::Stroke{});
}

// Scaling by 0.8 is not exact in floating point, so points are compared with a small tolerance.
bool Near(solver::Point a, solver::Point b)
{
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6;
}

// Whether segments ab and cd cross.
bool Crosses(solver::Point a, solver::Point b, solver::Point c, solver::Point d)
{
    // The sign of this cross product tells on which side of the line pq the point r lies. Two
    // segments cross when each has its ends on opposite sides of the other; the strict comparison
    // leaves out segments that merely touch or lie on one line.
    auto side = [](solver::Point p, solver::Point q, solver::Point r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

} // namespace

TEST(HivoraLayout, ReadsInkAreaAndEveryPetHiveAndBombInWorldUnits)
{
    std::string error;
    // The last argument makes the parser accept comments, which the fixture needs because it
    // starts with one.
    const auto layout =
        solver::ReadHivoraLayout(nlohmann::json::parse(kLevel, nullptr, true, true), TUMBLA_CONTENT_DIR, error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->ink, 20.0);
    // The play area [-3, -5, 6, 10] is x, y, width and height. The expected edges are 0.2 inside
    // it, -3 + 0.2 = -2.8 and -5 + 10 - 0.2 = 4.8, and unlike the positions below they are not
    // multiplied by 0.8.
    EXPECT_DOUBLE_EQ(layout->area.minX, -2.8);
    EXPECT_DOUBLE_EQ(layout->area.maxY, 4.8);
    ASSERT_EQ(layout->pets.size(), 2u);
    EXPECT_TRUE(Near(layout->pets[0], {0.8, -3.2}));
    // The holder's transform comes first: (-2, 0) + 2 * (0, -1) = (-2, -2), and times 0.8 that is
    // (-1.6, -1.6). The bomb goes the same way: (-2, 0) + 2 * (1, 1) = (0, 2) becomes (0, 1.6).
    EXPECT_TRUE(Near(layout->pets[1], {-1.6, -1.6}));
    ASSERT_EQ(layout->bombs.size(), 1u);
    EXPECT_TRUE(Near(layout->bombs[0], {0.0, 1.6}));
    ASSERT_EQ(layout->hives.size(), 1u);
    EXPECT_TRUE(Near(layout->hives[0], {0.0, 4.0}));

    // Each broken level lacks a single thing: the first has a pet but zero ink, the second has ink
    // but no pet. The reason found therefore belongs to the check that is meant.
    const struct
    {
        const char* text;
        const char* reason;
    } broken[] = {
        {R"({"components": [{"type": "LevelController", "fields": {"LineLenghLimit": 0}}],
             "children": [{"template": "Hivora/Pet"}]})",
         "no ink"},
        {R"({"components": [{"type": "LevelController", "fields": {"LineLenghLimit": 9}}]})", "no pet"},
    };
    for (const auto& b : broken) {
        EXPECT_FALSE(solver::ReadHivoraLayout(nlohmann::json::parse(b.text), TUMBLA_CONTENT_DIR, error)) << b.reason;
        EXPECT_NE(error.find(b.reason), std::string::npos) << error;
    }
}

TEST(HivoraFamilies, ShelterEveryPetWithinInkAndCrossEachBombsLine)
{
    std::string error;
    const auto layout =
        solver::ReadHivoraLayout(nlohmann::json::parse(kLevel, nullptr, true, true), TUMBLA_CONTENT_DIR, error);
    ASSERT_TRUE(layout) << error;
    solver::StrokeRules rules;
    // The limit of 6 is well below the fixture's ink of 20, so strokes sized by the layout instead
    // of the rules would be refused.
    rules.ink = rules.maxLength = 6.0;
    const auto families = solver::HivoraFamilies(*layout, rules);
    std::set<std::string> kinds;
    for (const auto& c : families) {
        kinds.insert(c.family);
        EXPECT_TRUE(rules.Allows(c.stroke)) << c.family;
        for (const auto& p : c.stroke.points)
            EXPECT_TRUE(layout->area.Contains(p)) << c.family;
    }
    // The sets must be equal, so a family that is added, renamed or yields no stroke for this
    // level fails here.
    EXPECT_EQ(kinds, (std::set<std::string>{"dome", "ring", "cup", "roof", "bar", "shield", "wall"}));
    for (const auto& c : families)
        if (c.family == "shield") {
            // One segment of the shield has to cut the straight line from the bomb to one of the
            // pets; it need not cover both.
            bool crosses = false;
            for (size_t i = 1; i < c.stroke.points.size(); ++i)
                crosses = crosses || std::any_of(layout->pets.begin(), layout->pets.end(), [&](const auto& pet) {
                              return Crosses(c.stroke.points[i - 1], c.stroke.points[i], layout->bombs[0], pet);
                          });
            EXPECT_TRUE(crosses);
        }
    // A second call with the same input must give as many candidates as the first.
    EXPECT_EQ(solver::HivoraFamilies(*layout, rules).size(), families.size());
    const auto misses = solver::HivoraMisses(*layout, rules);
    ASSERT_FALSE(misses.empty());
    // The first miss has to start more than 2 units from each pet, or it could shelter one by
    // accident.
    for (const auto& pet : layout->pets)
        EXPECT_GT(std::hypot(misses[0].stroke.points[0].x - pet.x, misses[0].stroke.points[0].y - pet.y), 2.0);
}

TEST(HivoraHint, ReplacesTheDotsAndKeepsTheRestOfTheTemplate)
{
    std::string error;
    const std::vector<solver::Point> dots = {{-1.0, 2.5}, {0.125, 2.75}};
    const std::string text = solver::WithHint(kLevel, dots, error);
    ASSERT_FALSE(text.empty()) << error;
    const std::string before(kLevel);
    // This finds where the hint object starts in the source text. The text before it must stay the
    // same character by character, so that comments and layout outside the hint survive, which a
    // comparison of parsed JSON would not show.
    const size_t hint = before.find("  {\n   \"name\": \"Hint\"");
    ASSERT_NE(hint, std::string::npos);
    EXPECT_EQ(text.substr(0, hint), before.substr(0, hint));
    // The last five characters are the closing brackets of the children and of the level, with
    // their line breaks.
    EXPECT_EQ(text.substr(text.size() - 5), before.substr(before.size() - 5));
    const auto parsed = nlohmann::json::parse(text, nullptr, true, true);
    const auto& children = parsed["children"].back()["children"];
    // The fixture's single dot is replaced, not added to.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[1]["name"], "H1");
    EXPECT_EQ(children[1]["template"], "Hivora/HintDot");
    EXPECT_EQ(children[1]["position"], nlohmann::json({0.125, 2.75, 0}));
    // Writing the same dots again must be a no-op, or repeated runs would keep changing level
    // files.
    EXPECT_EQ(solver::WithHint(text, dots, error), text) << "the same dots leave the text as it is";

    // A level without a hint gets one, and its controller names it.
    const std::string bare =
        solver::WithHint(R"({"components": [{"type": "LevelController", "fields": {}}], "children": []})", dots, error);
    const auto made = nlohmann::json::parse(bare);
    EXPECT_EQ(made["children"][0]["name"], "Hint");
    EXPECT_EQ(made["components"][0]["fields"]["hint"]["ref"], "Hint");
    // Text that does not parse gives an empty result, so callers have to check for it before
    // writing a file.
    EXPECT_TRUE(solver::WithHint("not json", dots, error).empty());

    solver::Stroke stroke;
    // The repeated point gives one dot, and dots are in level coordinates: (1.6, -0.8) / 0.8 = (2,
    // -1).
    stroke.points = {{0.8, 0.8}, {0.8, 0.8}, {1.6, -0.8}};
    const auto fromStroke = solver::HintDots(stroke);
    ASSERT_EQ(fromStroke.size(), 2u);
    EXPECT_TRUE(Near(fromStroke[1], {2.0, -1.0}));
}

TEST(HivoraAdapter, PlaysStoredStrokesAndGradesTheWinner)
{
    solver::HivoraAdapter adapter(TUMBLA_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(adapter.Load(1, error)) << error;
    EXPECT_EQ(adapter.Rules().ink, 30.0);
    const solver::PlayResult win = adapter.Play(Stored("hivora-level-1.json"), 1);
    EXPECT_EQ(win.outcome, Outcome::Win);
    const solver::PlayResult miss = adapter.Play(Stored("hivora-level-1-miss.json"), 1);
    EXPECT_EQ(miss.outcome, Outcome::Lose);
    // A losing play must stay below full progress, so that progress alone never makes it look like
    // a win.
    EXPECT_LT(miss.progress, 1.0);
    const auto rating = adapter.Rate(Stored("hivora-level-1.json"));
    ASSERT_TRUE(rating);
    EXPECT_EQ(rating->stars, 3);
    EXPECT_GT(rating->inkFraction, 0.1);
    EXPECT_LT(rating->inkFraction, 0.33);
    // Level 0 and a level that does not exist are both refused, and the message for the second
    // names the level.
    EXPECT_FALSE(adapter.Load(0, error));
    EXPECT_FALSE(adapter.Load(9999, error));
    EXPECT_NE(error.find("9999"), std::string::npos);
}

// The whole search on the first level with a small budget: what CI affords of it.
TEST(HivoraAdapter, TheSearchSolvesLevelOneWithinItsInk)
{
    solver::HivoraAdapter adapter(TUMBLA_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(adapter.Load(1, error)) << error;
    solver::InlineEvaluator evaluator(adapter);
    solver::SearchOptions options;
    // Few seeds, variants and checked winners keep the number of plays low, since each one plays
    // the real level.
    options.seeds = {1, 2};
    options.jitterVariants = 4;
    options.winnersChecked = 2;
    options.freeBudget = 0;
    const solver::LevelReport report = solver::SolveLevel(1, evaluator, solver::PlanFor(adapter, {}), options);
    ASSERT_TRUE(report.solved) << report.reason;
    // 30 is the ink of level 1, as the test above reads it from the adapter's rules.
    EXPECT_LE(report.winner->stroke.Length(), 30.0);
    // The winner is played once more outside the search, with one of the seeds it was searched
    // with, so the report is not taken at its word.
    EXPECT_EQ(adapter.Play(report.winner->stroke, 2).outcome, Outcome::Win);
    // A solved level also has to come with a losing stroke, taken from the miss family.
    ASSERT_TRUE(report.miss);
    EXPECT_EQ(report.miss->family, "miss");
}
