/*
 * Checks the per-frame timing file by making known phases slow and reading the numbers back. A
 * system and a script sleep for fixed minimum times, the app runs three frames while a FrameStats
 * is open, and the closed CSV is parsed into one map per row. Sleeps only guarantee a lower bound,
 * so those columns are tested with inequalities.
 */
#include "support/HeadlessApp.h"

#include "engine/core/FrameStats.h"
#include "engine/core/MonoBehaviour.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using testing_support::HeadlessApp;

namespace {

using std::chrono::milliseconds;

struct SlowWorld final : RuntimeSystem
{
    void OnFixedStep(float) override { std::this_thread::sleep_for(milliseconds(4)); }
};

struct SlowScript final : MonoBehaviour
{
protected:
    void Update() override { std::this_thread::sleep_for(milliseconds(3)); }
};

// Takes the column names from the first line and keys every later row by them, so the checks don't
// depend on column order. A row with too few fields fails the test and prints its text; a field
// that isn't a number makes stod throw.
std::vector<std::map<std::string, double>> ReadRows(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    std::stringstream h(line);
    for (std::string f; std::getline(h, f, ',');)
        header.push_back(f);
    std::vector<std::map<std::string, double>> rows;
    while (std::getline(in, line)) {
        std::stringstream r(line);
        std::map<std::string, double> row;
        size_t i = 0;
        for (std::string f; std::getline(r, f, ',') && i < header.size(); ++i)
            row[header[i]] = std::stod(f);
        EXPECT_EQ(i, header.size()) << line;
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(FrameStats, EachPhaseCountsItsOwnTimeAndGaugesHaveColumns)
{
    // The process id keeps test processes running side by side from writing to the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("framestats_test-" + std::to_string(::getpid()) + ".csv")).string();
    {
        HeadlessApp app;
        FrameStats stats;
        ASSERT_TRUE(stats.Open(path));
        FrameStats::AssignPhase<SlowWorld>(FramePhase::Physics3D);
        app.runtime.AddSystem<SlowWorld>();
        app.Spawn<SlowScript>();
        Gauges::Set("dots", 7);
        app.RunFrames(3);
        // Goes in as seconds and comes out as milliseconds: 0.002 becomes 2.0. Added after the
        // third frame but before Close, it still lands in the third row.
        stats.Add(FramePhase::Present, 0.002);
        stats.Close();
        Gauges::Remove("dots");
    }
    const auto rows = ReadRows(path);
    std::filesystem::remove(path);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("frame"), 1);
    const auto& last = rows[2];
    EXPECT_GE(last.at("physics3d"), 4.0);
    EXPECT_LT(last.at("physics3d"), 40.0);
    EXPECT_GE(last.at("scripts"), 3.0);
    EXPECT_EQ(last.at("present"), 2.0);
    // The phases partition the work; the present adds to it.
    double sum = 0.0;
    for (const char* phase : {"loads", "input", "scripts", "physics3d", "physics2d", "animation", "tweens", "systems",
                              "drawing", "present"})
        sum += last.at(phase);
    EXPECT_NEAR(last.at("work"), sum, 0.01);
    EXPECT_GT(last.at("rss_kb"), 0);
    EXPECT_EQ(last.at("dots"), 7);
    EXPECT_EQ(FrameStats::Active(), nullptr);
}

TEST(FrameStats, AnUnwritableFileRecordsNothing)
{
    FrameStats stats;
    EXPECT_FALSE(stats.Open("/nonexistent-folder/stats.csv"));
    EXPECT_EQ(FrameStats::Active(), nullptr);
}
