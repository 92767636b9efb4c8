#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace framestats {

// One column of a frame-stats CSV over the frames summarised.
struct ColumnSummary
{
    std::string name;
    double p50 = 0.0;
    double p95 = 0.0;
    double p99 = 0.0;
    double max = 0.0;
    double mean = 0.0;
};

struct Summary
{
    size_t frames = 0;
    std::vector<ColumnSummary> columns; // every column but "frame", in file order
};

// Reads a CSV whose first line names the columns and whose first column is the frame number.
// `skipFrames` leading rows are left out (the first frame loads the scene). Rows with a
// different number of fields or a field that is not a number are skipped and counted in
// `badRows`. Nothing when there is no header line.
std::optional<Summary> Summarise(std::istream& csv, size_t skipFrames, size_t& badRows);

// The value at quantile q (0..1) of sorted values: nearest rank, so p100 is the maximum and
// every figure is a frame that happened.
double Quantile(const std::vector<double>& sorted, double q);

// A table: one line per column with its p50, p95, p99, max and mean.
void Print(const Summary& summary, std::ostream& out);

} // namespace framestats
