// A drawn stroke lays about a hundred dots and a level reload gives them back: the pool has to
// beat plain copying and destroying, which it is there to replace.
#include "game/core/GameCoreTypes.h"
#include "game/core/ObjectPool.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Clock.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
constexpr int kDotsPerStroke = 100;

struct World
{
    // Runtime takes ownership of this clock through the unique_ptr below; the raw pointer is kept
    // only so Frame can advance it. Members initialise in declaration order, so clock must stay
    // above runtime, and runtime above the two objects made with it.
    engine::ManualClock* clock = new engine::ManualClock();
    engine::Runtime runtime{std::unique_ptr<engine::Clock>(clock)};
    engine::GameObject& dot = runtime.CreateTemplateObject("Dot", nullptr);
    engine::GameObject& body = engine::GameObject::Create("Body");

    World()
    {
        RegisterGameCoreTypes();
        ObjectPool::Reset();
        // Three children make the template a hierarchy of four objects rather than a lone one.
        for (int i = 0; i < 3; ++i)
            engine::GameObject::Create("Part", &dot.transform());
    }
    // A destructor body runs before the members are destroyed, so the pool is reset while the
    // runtime still exists.
    ~World() { ObjectPool::Reset(); }

    void Frame()
    {
        clock->Advance(1.0 / 60.0);
        runtime.Frame();
    }
};

void BM_PoolSpawnRecycleStroke(benchmark::State& state)
{
    World world;
    // Filling the pool here keeps its set-up cost out of the timed loop.
    ObjectPool::CreatePool(&world.dot, kDotsPerStroke);
    std::vector<engine::GameObject*> dots(kDotsPerStroke);
    for (auto _ : state) {
        for (auto& d : dots)
            d = ObjectPool::Spawn(&world.dot, &world.body.transform());
        for (auto* d : dots)
            ObjectPool::Recycle(d);
        world.Frame();
    }
    // Items are dots, not strokes: 10 iterations count as 1000.
    state.SetItemsProcessed(state.iterations() * kDotsPerStroke);
}
BENCHMARK(BM_PoolSpawnRecycleStroke);

void BM_InstantiateDestroyStroke(benchmark::State& state)
{
    World world;
    std::vector<engine::GameObject*> dots(kDotsPerStroke);
    for (auto _ : state) {
        for (auto& d : dots)
            d = engine::Instantiate(&world.dot, &world.body.transform());
        for (auto* d : dots)
            engine::Destroy(d);
        // The frame is timed because destroyed objects are swept at its end; the pool benchmark
        // runs one too, keeping the two comparable.
        world.Frame();
    }
    state.SetItemsProcessed(state.iterations() * kDotsPerStroke);
}
BENCHMARK(BM_InstantiateDestroyStroke);
} // namespace
