/*
 * Feeds small number lists and CSV text to the frame statistics and compares the results with
 * values worked out by hand. The CSV cases cover skipped leading frames, malformed rows and input
 * without a header.
 */
#include "FrameStatsSummary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(FrameStatsSummary, NearestRankQuantiles)
{
    const std::vector<double> v = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Nearest rank returns a value from the list, without interpolation: 0.5 * 10 is rank 5, and
    // 0.95 * 10 = 9.5 rounds up to rank 10.
    EXPECT_EQ(framestats::Quantile(v, 0.5), 5);
    EXPECT_EQ(framestats::Quantile(v, 0.95), 10);
    EXPECT_EQ(framestats::Quantile(v, 0.0), 1);
    EXPECT_EQ(framestats::Quantile({}, 0.5), 0);
}

TEST(FrameStatsSummary, SkipsLeadingFramesAndMalformedRows)
{
    std::stringstream csv("frame,work,drawing\n"
                          "1,90,80\n" // the load frame, skipped
                          "2,1,0.5\n"
                          "3,2,zz\n" // not a number
                          "4,3\n"    // too few fields
                          "5,3,1.5\n");
    size_t bad = 0;
    const auto s = framestats::Summarise(csv, 1, bad);
    ASSERT_TRUE(s);
    EXPECT_EQ(bad, 2u);
    // Frames 2 and 5 remain, so work is {1, 3} with the lower value as p50, and the drawing mean
    // is (0.5 + 1.5) / 2 = 1.
    EXPECT_EQ(s->frames, 2u);
    ASSERT_EQ(s->columns.size(), 2u);
    EXPECT_EQ(s->columns[0].name, "work");
    EXPECT_EQ(s->columns[0].p50, 1);
    EXPECT_EQ(s->columns[0].max, 3);
    EXPECT_DOUBLE_EQ(s->columns[1].mean, 1.0);
}

TEST(FrameStatsSummary, NoHeaderIsNoSummary)
{
    std::stringstream empty;
    size_t bad = 0;
    EXPECT_FALSE(framestats::Summarise(empty, 0, bad));
}

} // namespace
