/*
 * Turns a difficulty report into a picture. ReadLevels picks the usable levels out of the JSON and
 * sorts them, and DrawPlot places them by their position in that list, so a gap in the level
 * numbers leaves no gap in the plot. FrameFor derives the layout from the painter's size, and its
 * frame converts indexes and shares to pixels for everything drawn. Nothing is kept between calls;
 * what is drawn later covers what was drawn before.
 */
#include "DifficultyPlot.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace difficultyplot {

namespace {

using engine::Color;
using engine::Vector2;

const Color kBackground{0.96f, 0.92f, 0.87f};
const Color kInk{0.25f, 0.22f, 0.2f};
const Color kGrid{0.85f, 0.8f, 0.74f};
const Color kEasy{0.36f, 0.62f, 0.42f};
const Color kUnsolved{0.82f, 0.3f, 0.26f};
const Color kForgiving{0.22f, 0.38f, 0.7f};

// Digits of a 3 x 5 pixel font, top row first, one bit a pixel.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

void FillRect(engine::Painter& painter, float x, float y, float w, float h, const Color& color)
{
    const std::array<Vector2, 4> corners{Vector2{x, y}, Vector2{x + w, y}, Vector2{x + w, y + h}, Vector2{x, y + h}};
    painter.FillConvex(corners, color);
}

// A number centred on `x`, its foot at `y`, `unit` pixels a font pixel.
void DrawNumber(engine::Painter& painter, int number, float x, float y, float unit, const Color& color)
{
    const std::string text = std::to_string(number);
    // A digit takes 3 font pixels and a gap of 1, and the last gap does not count. "25" is 2 * 4 -
    // 1 = 7 wide, so at unit 2 it starts 7 pixels left of x.
    float at = x - (static_cast<float>(text.size()) * 4.0f - 1.0f) * unit / 2.0f;
    for (char c : text) {
        const auto& rows = kDigits[static_cast<size_t>(c - '0')];
        // Rows are stored from the top while y grows upwards, so row 0 is drawn 4 units above the
        // foot. The mask 4 >> col goes 4, 2, 1, from the left pixel to the right.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (rows[static_cast<size_t>(row)] & (4 >> col))
                    FillRect(painter, at + static_cast<float>(col) * unit, y + static_cast<float>(4 - row) * unit, unit,
                             unit, color);
        at += 4.0f * unit;
    }
}

void DrawSegment(engine::Painter& painter, Vector2 a, Vector2 b, float thickness, const Color& color)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    // Two equal points have no direction, and the division below would be by zero.
    if (length <= 0.0f)
        return;
    const float nx = -dy / length * thickness / 2.0f;
    const float ny = dx / length * thickness / 2.0f;
    const std::array<Vector2, 4> corners{Vector2{a.x + nx, a.y + ny}, Vector2{b.x + nx, b.y + ny},
                                         Vector2{b.x - nx, b.y - ny}, Vector2{a.x - nx, a.y - ny}};
    painter.FillConvex(corners, color);
}

// A missing field or one that is not a number reads as 0, and a number outside the range is
// clamped, so 1.2 becomes 1 and stays within the plot's height.
double Share(const nlohmann::json& level, const char* field)
{
    const auto it = level.find(field);
    return it != level.end() && it->is_number() ? std::clamp(it->get<double>(), 0.0, 1.0) : 0.0;
}

} // namespace

std::vector<LevelPoint> ReadLevels(const nlohmann::json& report, std::string& error)
{
    std::vector<LevelPoint> out;
    // The order matters: only an object can be asked for its "levels".
    if (!report.is_object() || !report.contains("levels") || !report["levels"].is_array()) {
        error = "not a difficulty report: it has no \"levels\" list";
        return out;
    }
    for (const auto& level : report["levels"]) {
        if (!level.is_object() || !level.contains("level") || !level["level"].is_number_integer())
            continue;
        // An entry without "solved" counts as unsolved and is drawn in red.
        out.push_back({level["level"].get<int>(), level.value("solved", false), Share(level, "familyWinShare"),
                       Share(level, "jitterWinShare")});
    }
    // Reports may come in any order, but the line through the levels needs them ascending. Two
    // entries with the same number are both kept.
    std::sort(out.begin(), out.end(), [](const LevelPoint& a, const LevelPoint& b) { return a.level < b.level; });
    return out;
}

// The frame's left and bottom margins hold the numbers, and 30 pixels stay free at the right and
// top. A picture 800 wide with 10 levels gives 800 - 60 - 30 = 710 for the plot and 71 a slot. No
// levels count as one, which avoids dividing by zero.
PlotFrame FrameFor(const engine::Painter& painter, size_t levels)
{
    PlotFrame f;
    f.width = static_cast<float>(painter.width()) - f.left - 30.0f;
    f.height = static_cast<float>(painter.height()) - f.bottom - 30.0f;
    f.slot = f.width / static_cast<float>(std::max<size_t>(levels, 1));
    return f;
}

void DrawPlot(engine::Painter& painter, const std::vector<LevelPoint>& levels)
{
    painter.Clear(kBackground);
    const PlotFrame f = FrameFor(painter, levels.size());
    // The lines stand at 25, 50, 75 and 100 percent; the axis drawn at the end marks zero.
    for (int quarter = 1; quarter <= 4; ++quarter) {
        const float y = f.HeightOf(quarter / 4.0);
        FillRect(painter, f.left, y, f.width, 1.0f, kGrid);
        DrawNumber(painter, quarter * 25, f.left - 22.0f, y - 5.0f, 2.0f, kInk);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelPoint& p = levels[i];
        const float bar = f.slot * 0.6f;
        // HeightOf includes the bottom margin, so it is taken off again. At least 5 pixels remain,
        // so a level that no family stroke wins still shows its colour.
        const float height = std::max(f.HeightOf(p.familyWinShare) - f.bottom, 5.0f);
        FillRect(painter, f.BarCentre(i) - bar / 2.0f, f.bottom, bar, height, p.solved ? kEasy : kUnsolved);
        // Narrow slots label every fifth level (and the first), so the numbers never overlap.
        if (f.slot >= 40.0f || p.level % 5 == 0 || i == 0)
            DrawNumber(painter, p.level, f.BarCentre(i), f.bottom - 22.0f, f.slot >= 40.0f ? 3.0f : 2.0f, kInk);
    }
    // Starts at the second level, as each segment joins a level to the one before. A single level
    // gets no line, only its dot.
    for (size_t i = 1; i < levels.size(); ++i)
        DrawSegment(painter, {f.BarCentre(i - 1), f.HeightOf(levels[i - 1].jitterWinShare)},
                    {f.BarCentre(i), f.HeightOf(levels[i].jitterWinShare)}, 3.0f, kForgiving);
    // Dots shrink with the slots to stay apart: the radius is 5 from a slot of 25 pixels up, but 2
    // for a slot of 10.
    for (size_t i = 0; i < levels.size(); ++i)
        painter.FillCircle({f.BarCentre(i), f.HeightOf(levels[i].jitterWinShare)}, std::min(5.0f, f.slot * 0.2f),
                           kForgiving);
    // The axes come last so that they cover the feet of the bars and the ends of the grid lines.
    FillRect(painter, f.left, f.bottom, f.width, 2.0f, kInk);
    FillRect(painter, f.left, f.bottom, 2.0f, f.height, kInk);
}

} // namespace difficultyplot
