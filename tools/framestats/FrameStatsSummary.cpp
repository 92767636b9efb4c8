/*
 * Turns a CSV of per-frame numbers into statistics for each column and prints them as a table.
 * Summarise cuts lines with SplitFields, parses the cells with Number and gathers them by column,
 * then sorts each column so that Quantile can index it. Print formats the finished Summary, and no
 * state is kept between calls.
 */
#include "FrameStatsSummary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

namespace framestats {

namespace {
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        fields.push_back(field);
    // getline yields no field after a final comma, so "7,1.5," would count two fields instead of
    // three and not match its header.
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

std::optional<double> Number(const std::string& text)
{
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // The whole field must be consumed, so "1.5ms", " 1.5" and an empty field are refused, as are
    // infinities and NaN, which would spoil the sort and the mean.
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}
} // namespace

double Quantile(const std::vector<double>& sorted, double q)
{
    if (sorted.empty())
        return 0.0;
    // Ten values at q 0.95 give rank ceil(9.5) = 10, index 9; at q 0.50 rank 5, index 4. Rank 0 (q
    // = 0) falls to the first value.
    const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

std::optional<Summary> Summarise(std::istream& csv, size_t skipFrames, size_t& badRows)
{
    badRows = 0;
    std::string line;
    if (!std::getline(csv, line))
        return std::nullopt;
    const std::vector<std::string> header = SplitFields(line);
    if (header.size() < 2)
        return std::nullopt;
    std::vector<std::vector<double>> values(header.size() - 1);
    size_t rows = 0;
    while (std::getline(csv, line)) {
        if (line.empty())
            continue;
        const std::vector<std::string> fields = SplitFields(line);
        std::vector<double> row;
        // A row of the wrong length never enters the loop; its empty `row` then fails the size
        // check below, like one cut short by a bad field.
        for (size_t i = 1; i < fields.size() && fields.size() == header.size(); ++i) {
            const auto v = Number(fields[i]);
            if (!v)
                break;
            row.push_back(*v);
        }
        if (row.size() != values.size()) {
            ++badRows;
            continue;
        }
        // Only well-formed rows use up the skip count; a malformed one is counted in badRows even
        // among the leading rows.
        if (rows++ < skipFrames)
            continue;
        for (size_t i = 0; i < row.size(); ++i)
            values[i].push_back(row[i]);
    }
    Summary summary;
    summary.frames = values.front().size();
    for (size_t i = 0; i < values.size(); ++i) {
        std::vector<double>& v = values[i];
        // Sorting columns separately breaks the match between rows, so it has to wait until all
        // rows are read.
        std::sort(v.begin(), v.end());
        ColumnSummary c;
        c.name = header[i + 1];
        c.p50 = Quantile(v, 0.50);
        c.p95 = Quantile(v, 0.95);
        c.p99 = Quantile(v, 0.99);
        c.max = v.empty() ? 0.0 : v.back();
        double sum = 0.0;
        for (double x : v)
            sum += x;
        c.mean = v.empty() ? 0.0 : sum / static_cast<double>(v.size());
        summary.columns.push_back(c);
    }
    return summary;
}

void Print(const Summary& summary, std::ostream& out)
{
    char line[160];
    std::snprintf(line, sizeof line, "%-16s %11s %11s %11s %11s %11s\n", "column", "p50", "p95", "p99", "max", "mean");
    out << summary.frames << " frames\n" << line;
    for (const ColumnSummary& c : summary.columns) {
        std::snprintf(line, sizeof line, "%-16s %11.4f %11.4f %11.4f %11.4f %11.4f\n", c.name.c_str(), c.p50, c.p95,
                      c.p99, c.max, c.mean);
        out << line;
    }
}

} // namespace framestats
