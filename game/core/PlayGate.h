#pragma once

#include <string>
#include <string_view>

// Why the player may not draw, and why game time stands still. Every owner (an open popup, the
// offline dialog, the consent sheet) sets its own reason and clears only that one, so closing
// one of them never lets the player draw under another, and a reason left behind by a screen
// that went away cannot block the rest of the level: owners clear theirs when they go.
//
// A pause also blocks drawing. Game time runs at scale 0 while any pause is held and is put
// back to 1 when the last one goes. Main thread only.
class PlayGate
{
public:
    // Sets or clears `reason` (a reason is held once, however often it is set).
    static void Block(std::string_view reason, bool blocked);
    static void Pause(std::string_view reason, bool paused);

    static bool CanPlay();
    static bool IsPaused();
    // The held reasons, comma separated, for log lines.
    static std::string Reasons();
    // Forgets every reason (a fresh run); leaves the time scale alone.
    static void Reset();
};
