/*
 * Keeps the pieces of a figure hidden until its break, then throws them within a budget that all
 * figures share. Scatter asks CountFlying for the pieces still out before it touches the
 * container, and records each container it throws in gThrown. Nobody reports a container that has
 * gone: CountFlying finds and drops it at the next count.
 */
#include "game/tumbla/actors/BreakPieces.h"

#include "game/core/AutoHide.h"

#include "engine/core/Transform.h"
#include "engine/services/Random.h"

#include <algorithm>

namespace BreakPieces {

namespace {

constexpr int DEFAULT_LAYER = 0;
constexpr float SCATTER_X = 10.0f;
constexpr float SCATTER_Y = 8.0f;

struct Thrown
{
    engine::Ref<engine::GameObject> container;
    int pieces;
};
// Containers thrown, oldest first; those hidden or gone since are dropped as they are found.
std::vector<Thrown> gThrown;

int CountFlying()
{
    std::erase_if(gThrown, [](const Thrown& t) { return !t.container || !t.container->activeInHierarchy(); });
    int n = 0;
    for (const Thrown& t : gThrown)
        n += t.pieces;
    return n;
}

} // namespace

int FlyingPieces()
{
    return CountFlying();
}

void Hide(engine::GameObject* container)
{
    if (!container)
        return;
    container->SetActive(false);
    if (auto* autoHide = container->GetComponent<AutoHide>())
        autoHide->SetEnabled(false);
}

void Scatter(engine::GameObject* container, const std::vector<engine::Ref<engine::Rigidbody>>& pieces)
{
    const int count = static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](const auto& p) { return p; }));
    // Tested before anything changes, so a refused break leaves the container as Hide left it.
    // With 54 pieces out, 6 more make 60 and pass; with 55 they make 61 and none is thrown.
    if (CountFlying() + count > MAX_FLYING_PIECES)
        return;
    if (container) {
        if (auto* autoHide = container->GetComponent<AutoHide>())
            autoHide->SetEnabled(true);
        container->SetActive(true);
        container->transform().SetParent(nullptr, true);
    }
    for (const auto& piece : pieces) {
        if (!piece)
            continue;
        piece->SetUseGravity(true);
        piece->gameObject().layer = DEFAULT_LAYER;
        const float a = static_cast<float>(engine::Random::Range(0, 360));
        const float b = static_cast<float>(engine::Random::Range(0, 360));
        piece->transform().SetLocalEulerAngles({a, b, 0.0f});
        piece->SetVelocity(
            {engine::Random::Range(-SCATTER_X, SCATTER_X), engine::Random::Range(-SCATTER_Y, SCATTER_Y), 0.0f});
    }
    // Recorded only with a container, because its active state is what CountFlying reads; pieces
    // thrown without one are not counted.
    if (container && count > 0)
        gThrown.push_back({engine::Ref<engine::GameObject>(container), count});
}

} // namespace BreakPieces
