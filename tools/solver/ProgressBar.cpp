/*
 * Draws a one-line progress bar, overwriting it in place, and counts plays to give their rate.
 */
#include "ProgressBar.h"

#include <fmt/format.h>

namespace solver {

ProgressBar::ProgressBar(std::ostream& out, bool enabled)
    : mOut(out), mEnabled(enabled), mStart(std::chrono::steady_clock::now()), mLastDraw(mStart)
{}

void ProgressBar::Show(int level, const std::string& phase, size_t done, size_t total)
{
    // Counted before the check, so PlaysPerSecond works for a silent bar too.
    ++mPlays;
    if (!mEnabled)
        return;
    const auto now = std::chrono::steady_clock::now();
    // A redraw per play would cost more than the play on a fast level.
    if (done != total && now - mLastDraw < std::chrono::milliseconds(100))
        return;
    mLastDraw = now;
    constexpr int kWidth = 30;
    // Rounds down, so 15 of 60 fills 7 of 30 cells; an empty phase shows a full bar.
    const int filled = total > 0 ? static_cast<int>(kWidth * done / total) : kWidth;
    mOut << fmt::format("\rlevel {:>3} {:<12} [{}{}] {:>5}/{:<5} {:7.1f} candidates/s", level, phase,
                        std::string(static_cast<size_t>(filled), '#'),
                        std::string(static_cast<size_t>(kWidth - filled), '.'), done, total, PlaysPerSecond())
         << std::flush;
    mDrawn = true;
}

// Writes nothing unless a bar was drawn, which keeps the escape code out of silent output.
void ProgressBar::Clear()
{
    if (mDrawn)
        mOut << "\r\033[K" << std::flush;
    mDrawn = false;
}

double ProgressBar::PlaysPerSecond() const
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    return seconds > 0.0 ? static_cast<double>(mPlays) / seconds : 0.0;
}

} // namespace solver
