#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

namespace solver {

// One line on a terminal, redrawn in place: the level, the phase, a bar of the phase's plays
// and the plays per second since the search began. Silent when off (not a terminal, --quiet).
class ProgressBar
{
public:
    ProgressBar(std::ostream& out, bool enabled);

    // Called once a play: `done` of the phase's `total` plays are made.
    void Show(int level, const std::string& phase, size_t done, size_t total);
    // Clears the line so that what is printed next starts at the left.
    void Clear();
    // Every play counted since the bar was made, per second of wall time.
    double PlaysPerSecond() const;

private:
    std::ostream& mOut;
    bool mEnabled;
    std::chrono::steady_clock::time_point mStart;
    std::chrono::steady_clock::time_point mLastDraw;
    size_t mPlays = 0;
    bool mDrawn = false;
};

} // namespace solver
