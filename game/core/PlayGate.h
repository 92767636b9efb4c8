#pragma once

#include <string>
#include <string_view>

// Why the player may not draw, and why game time stands still. Every owner sets its own reason and clears only that
// one.
class PlayGate
{
public:
    static void Block(std::string_view reason, bool blocked); // sets or clears a reason that blocks drawing
    static void Pause(
        std::string_view reason,
        bool paused); // a pause also blocks drawing; time scale 0 while any pause is held, back to 1 when the last goes
    static bool CanPlay();
    static bool IsPaused();
    static std::string Reasons(); // held reasons, comma separated, for log lines
    static void Reset();          // forgets every reason (a fresh run); leaves the time scale alone
};
