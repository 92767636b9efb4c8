/*
 * Decides whether play may go on from two sets of named reasons, blocks and pauses. Either kind
 * stops play, but only pauses touch the time scale.
 */
#include "game/core/PlayGate.h"

#include "engine/core/Time.h"

#include <set>

namespace {

struct Held
{
    std::set<std::string, std::less<>> blocks;
    std::set<std::string, std::less<>> pauses;
};

Held& State()
{
    static Held held;
    return held;
}

// A reason is held or not, never counted: adding it twice still takes one removal, and removing an
// absent one does nothing.
void Set(std::set<std::string, std::less<>>& reasons, std::string_view reason, bool on)
{
    if (on)
        reasons.emplace(reason);
    else if (auto it = reasons.find(reason); it != reasons.end())
        reasons.erase(it);
}

} // namespace

void PlayGate::Block(std::string_view reason, bool blocked)
{
    Set(State().blocks, reason, blocked);
}

void PlayGate::Pause(std::string_view reason, bool paused)
{
    // Read before the change, so time restarts only when the last pause goes. With "menu" and "ad"
    // held, releasing "ad" keeps the scale at 0 and releasing "menu" sets it to 1.
    const bool wasPaused = IsPaused();
    Set(State().pauses, reason, paused);
    if (IsPaused())
        engine::Time::timeScale = 0.0f;
    else if (wasPaused)
        engine::Time::timeScale = 1.0f;
}

bool PlayGate::CanPlay()
{
    return State().blocks.empty() && State().pauses.empty();
}

bool PlayGate::IsPaused()
{
    return !State().pauses.empty();
}

std::string PlayGate::Reasons()
{
    std::string text;
    // Blocks come first, each set in sorted order: blocks b and a with pause c give "a,b,c".
    for (const auto* reasons : {&State().blocks, &State().pauses})
        for (const std::string& reason : *reasons)
            text += (text.empty() ? "" : ",") + reason;
    return text;
}

void PlayGate::Reset()
{
    State() = {};
}
