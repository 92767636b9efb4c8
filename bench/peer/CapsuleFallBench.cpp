// A body of 300 capsules falling onto a floor, headless, one 60 Hz physics step per frame: the
// work godot/fall.gd gives Godot 3's Bullet. Each repetition builds the scene and times every
// frame of the fall and the landing (600 frames): the runtime's whole frame, as Godot's frame is
// its main loop's physics and idle step. The counters are that run's mean, p50 and p95.

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kCapsules = 300;
constexpr int kFrames = 600;
constexpr double kStep = 1.0 / 60.0;

// Rows of 30 capsules 0.2 apart, rows 0.4 apart, from 6 m up; each capsule 0.3 across and 2 long
// along z (the game's dots), children of one rigid body.
Rigidbody& BuildScene()
{
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});

    GameObject& body = GameObject::Create("Body");
    auto& rigidbody = body.AddComponent<Rigidbody>();
    for (int i = 0; i < kCapsules; ++i) {
        const int row = i / 30, along = row % 2 == 0 ? i % 30 : 29 - i % 30;
        GameObject& dot = GameObject::Create("Dot", &body.transform());
        dot.transform().SetLocalPosition(
            {-2.9f + 0.2f * static_cast<float>(along), 6.0f - 0.4f * static_cast<float>(row), 0.0f});
        auto& capsule = dot.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.15f);
        capsule.SetHeight(2.0f);
        capsule.SetDirection(2);
    }
    return rigidbody;
}

double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    const size_t rank = static_cast<size_t>(q * static_cast<double>(v.size()) + 0.999999);
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

void BM_CapsuleBodyFalls(benchmark::State& state)
{
    Debug::SetConsoleEnabled(false);
    std::vector<double> frames;
    float restY = 0.0f;
    for (auto _ : state) {
        auto* clock = new ManualClock();
        Runtime runtime{std::unique_ptr<Clock>(clock)};
        Time::fixedDeltaTime = static_cast<float>(kStep);
        Rigidbody& body = BuildScene();
        // The frame that builds the compound is set-up, as Godot's scene entering the tree.
        clock->Advance(kStep);
        runtime.Frame();
        frames.clear();
        for (int i = 0; i < kFrames; ++i) {
            clock->Advance(kStep);
            const auto t0 = std::chrono::steady_clock::now();
            runtime.Frame();
            frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e6);
        }
        restY = body.position().y;
    }
    double sum = 0.0;
    for (double f : frames)
        sum += f;
    state.counters["mean_us"] = sum / static_cast<double>(frames.size());
    state.counters["p50_us"] = Quantile(frames, 0.50);
    state.counters["p95_us"] = Quantile(frames, 0.95);
    // Where the body came to rest: the same height as Godot's says both did the same work.
    state.counters["rest_y"] = restY;
    Time::fixedDeltaTime = 0.02f;
    Debug::SetConsoleEnabled(true);
}
BENCHMARK(BM_CapsuleBodyFalls)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
