#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using scenarios::ScenarioRun;
using scenarios::ScenarioTrace;

namespace fs = std::filesystem;

namespace {

constexpr float kDotRadius = 0.15f;

// What a stroke crosses: one object of a level, and the shape its colliders take there.
struct Obstacle
{
    const char* name;
    const char* child; // the level's one child, as JSON
    float x, y;
    float halfWidth, halfHeight;  // a box; a circle of radius halfWidth when halfHeight is 0
    float fromX, fromY, toX, toY; // the stroke, which meets the obstacle on its way

    // How far a point lies outside the shape; negative inside.
    float Clearance(float px, float py) const
    {
        if (halfHeight == 0.0f)
            return std::hypot(px - x, py - y) - halfWidth;
        const float dx = std::fabs(px - x) - halfWidth, dy = std::fabs(py - y) - halfHeight;
        if (dx <= 0.0f && dy <= 0.0f)
            return std::max(dx, dy);
        return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    }
};

struct Speed
{
    const char* name;
    double seconds; // from the first point to the last
};

// The project's content with "Level/Level 1" replaced by a level holding only `obstacle`.
fs::path ContentWith(const Obstacle& obstacle)
{
    const fs::path real = TUMBLA_CONTENT_DIR;
    const fs::path root =
        fs::temp_directory_path() / ("tumbla-pen-" + std::to_string(::getpid()) + "-" + obstacle.name);
    fs::remove_all(root);
    fs::create_directories(root / "Level");
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "Level")
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(real / "Level"))
        if (entry.is_directory())
            fs::create_directory_symlink(entry.path(), root / "Level" / entry.path().filename());
    std::ofstream(root / "Level" / "Level 1.json")
        << R"({"name": "Level 1", "components": [{"type": "LevelInfo", "fields": {"frictionType": "HALF_FRICTION"}}],)"
        << R"( "children": [)" << obstacle.child << "]}";
    return root;
}

// A drag with the finger moved every frame (one move when faster than a frame), held still at
// the end before the release.
nlohmann::json Drag(const Obstacle& o, double seconds)
{
    nlohmann::json points = nlohmann::json::array();
    const int moves = std::max(1, static_cast<int>(std::lround(seconds * 60.0)));
    for (int i = 0; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        points.push_back({o.fromX + (o.toX - o.fromX) * t, o.fromY + (o.toY - o.fromY) * t});
    }
    const int held = 10;
    for (int i = 0; i < held; ++i)
        points.push_back({o.toX, o.toY});
    const double duration = static_cast<double>(moves + held) / 60.0;
    return nlohmann::json::array({{{"t", 0.5}, {"action", "stroke"}, {"world", points}, {"duration", duration}}});
}

} // namespace

// The pen slides along whatever is solid in 2D: at any drawing speed no dot is laid inside it,
// and an enemy the stroke slid along is not broken by the body's release.
TEST(PenScenario, NoDotIsLaidInsideWhatThePenSlidesAlong)
{
    const Obstacle obstacles[] = {
        {"wall", R"({"template": "Level/Parts/Wall", "position": [0, 0, 0], "scale": [0.1, 3, 1]})", 0.0f, 0.0f, 0.05f,
         1.5f, -2.0f, 0.1f, 2.0f, 0.1f},
        {"edge", R"({"template": "Level/Parts/Wall", "position": [4.45, 0, 0], "scale": [1, 16, 1]})", 4.45f, 0.0f,
         0.5f, 8.0f, 2.0f, 0.0f, 6.0f, 0.0f},
        {"post", R"({"template": "Level/Parts/Wall", "position": [0, 0.3, 0], "scale": [0.3, 0.3, 1]})", 0.0f, 0.3f,
         0.15f, 0.15f, -2.0f, 0.0f, 2.0f, 0.0f},
        {"enemy", R"({"template": "Enemy/Enemy", "position": [0, 0.5, 0]})", 0.0f, 0.5f, 0.5f, 0.0f, -2.0f, 0.0f, 2.0f,
         0.0f},
        {"block", R"({"name": "Block", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider2D"}]})", 0.0f,
         0.5f, 0.5f, 0.5f, -2.0f, 0.0f, 2.0f, 0.0f},
    };
    const Speed speeds[] = {{"slow", 2.0}, {"drag", 0.25}, {"flick", 1.0 / 60.0}};
    for (const Obstacle& obstacle : obstacles) {
        const fs::path content = ContentWith(obstacle);
        for (const Speed& speed : speeds) {
            SCOPED_TRACE(std::string(obstacle.name) + ", " + speed.name);
            ScenarioRun run(std::string("pen-") + obstacle.name + "-" + speed.name);
            run.SetContentDir(content.string());
            run.SetPlayLevel(1);
            double released = -1.0;
            run.stopWhen = [&](const nlohmann::json& e) {
                if (e["type"] == "body_released")
                    released = e["time"].get<double>();
                return released >= 0.0 && e["time"].get<double>() > released + 0.1;
            };
            const ScenarioTrace trace = run.Play(Drag(obstacle, speed.seconds), 6.0);
            ASSERT_EQ(trace.exitCode, 0);
            ASSERT_EQ(trace.Count("body_released"), 1u);
            const auto dots = trace.Of("dot");
            ASSERT_GE(dots.size(), 3u);
            for (const auto& d : dots)
                EXPECT_GE(obstacle.Clearance(d["x"], d["y"]), kDotRadius) << d.dump();
            EXPECT_EQ(trace.Count("enemy_break"), 0u);
        }
        fs::remove_all(content);
    }
}
