#include "support/HeadlessApp.h"

#include "engine/content/Instantiate.h"
#include "engine/core/ObjectApi.h"
#include "engine/reflect/TypeRegistry.h"

#include <benchmark/benchmark.h>

using namespace engine;
using testing_support::HeadlessApp;

namespace {

struct Spinner : MonoBehaviour
{
    float angle = 0.0f;

protected:
    void Update() override { angle += 90.0f * Time::deltaTime; }
};

struct Empty : MonoBehaviour
{};

Routine Forever()
{
    for (;;)
        co_await nullptr;
}

struct Looper : MonoBehaviour
{

protected:
    void Start() override { StartCoroutine(Forever()); }
};

} // namespace

// A whole frame (fixed steps included) with N behaviours that each do a little work in Update.
static void BM_FrameWithUpdatingBehaviours(benchmark::State& state)
{
    HeadlessApp app;
    for (int i = 0; i < state.range(0); ++i)
        app.Spawn<Spinner>();
    app.RunFrames(2);
    for (auto _ : state)
        app.RunFrames(1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingBehaviours)->Arg(1000)->Arg(10000);

// Create an object with five components, then destroy it and sweep it at the end of the frame.
static void BM_CreateAndDestroyFiveComponentObject(benchmark::State& state)
{
    HeadlessApp app;
    for (auto _ : state) {
        GameObject& go = GameObject::Create("obj");
        go.AddComponent<Spinner>();
        go.AddComponent<Empty>();
        go.AddComponent<Empty>();
        go.AddComponent<Empty>();
        go.AddComponent<Empty>();
        Destroy(&go);
        app.RunFrames(1);
    }
}
BENCHMARK(BM_CreateAndDestroyFiveComponentObject);

// Instantiate a copy of a live object with five components, then destroy and sweep it.
static void BM_InstantiateAndDestroyFiveComponentObject(benchmark::State& state)
{
    HeadlessApp app;
    TypeRegistry::Register<Spinner>("BenchSpinner").Field("angle", &Spinner::angle);
    TypeRegistry::Register<Empty>("BenchEmpty");
    GameObject& original = GameObject::Create("original");
    original.AddComponent<Spinner>();
    for (int i = 0; i < 4; ++i)
        original.AddComponent<Empty>();
    for (auto _ : state) {
        Destroy(Instantiate(&original));
        app.RunFrames(1);
    }
}
BENCHMARK(BM_InstantiateAndDestroyFiveComponentObject);

// One frame in which N routines each resume once.
static void BM_RoutineResumption(benchmark::State& state)
{
    HeadlessApp app;
    for (int i = 0; i < state.range(0); ++i)
        app.Spawn<Looper>();
    app.RunFrames(2);
    for (auto _ : state)
        app.RunFrames(1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResumption)->Arg(1000)->Arg(10000);

// The bare frame: no objects at all.
static void BM_EmptyFrame(benchmark::State& state)
{
    HeadlessApp app;
    for (auto _ : state)
        app.RunFrames(1);
}
BENCHMARK(BM_EmptyFrame);
