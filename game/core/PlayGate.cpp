#include "game/core/PlayGate.h"

#include "engine/core/Time.h"

#include <set>

namespace {

struct Reasons
{
    std::set<std::string, std::less<>> blocks;
    std::set<std::string, std::less<>> pauses;
};

Reasons& Held()
{
    static Reasons reasons;
    return reasons;
}

void Toggle(std::set<std::string, std::less<>>& set, std::string_view reason, bool on)
{
    if (on)
        set.emplace(reason);
    else if (const auto it = set.find(reason); it != set.end())
        set.erase(it);
}

} // namespace

void PlayGate::Block(std::string_view reason, bool blocked)
{
    Toggle(Held().blocks, reason, blocked);
}

void PlayGate::Pause(std::string_view reason, bool paused)
{
    const bool was = IsPaused();
    Toggle(Held().pauses, reason, paused);
    if (IsPaused() != was)
        engine::Time::timeScale = was ? 1.0f : 0.0f;
}

bool PlayGate::CanPlay()
{
    return Held().blocks.empty() && Held().pauses.empty();
}

bool PlayGate::IsPaused()
{
    return !Held().pauses.empty();
}

std::string PlayGate::Reasons()
{
    std::string text;
    for (const auto* set : {&Held().blocks, &Held().pauses})
        for (const std::string& reason : *set)
            text += (text.empty() ? "" : ",") + reason;
    return text;
}

void PlayGate::Reset()
{
    Held() = {};
}
