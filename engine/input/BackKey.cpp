/*
 * Keeps one process-wide stack of back handlers and gives each press to the handler added last.
 * Subscribing appends, while removal goes by id, so a handler may leave from the middle without
 * disturbing the others. At frame start, an Escape key edge becomes one press.
 */
#include "engine/input/BackKey.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct Handlers
{
    std::vector<std::pair<int, std::function<void()>>> list;
    int nextId = 1;
};

Handlers& State()
{
    static Handlers handlers;
    return handlers;
}
} // namespace

int BackKey::Subscribe(std::function<void()> handler)
{
    auto& s = State();
    s.list.emplace_back(s.nextId, std::move(handler));
    // Ids count up from 1 and are not handed out again, so unsubscribing twice removes nothing
    // more.
    return s.nextId++;
}

void BackKey::Unsubscribe(int id)
{
    auto& l = State().list;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

bool BackKey::Press()
{
    auto& l = State().list;
    if (l.empty())
        return false;
    // A copy: the handler usually closes its popup and unsubscribes itself.
    const std::function<void()> handler = l.back().second;
    handler();
    return true;
}

void BackKeySystem::OnFrameStart()
{
    if (Runtime::Current().input().KeyDown(KeyCode::Escape))
        BackKey::Press();
}

} // namespace engine
