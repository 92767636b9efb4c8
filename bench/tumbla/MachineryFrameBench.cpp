// The busiest machinery frame: the GamePlay scene playing Level 19 (a lift with a grump riding it
// under a bomb) with more machines added: three more lifts (two tweened, one sliding by velocity),
// a chain of four bombs whose fuses burn the whole time, and the dot body riding a platform.
// Measured against a bare Bullet step of the same world, as a ratio.

#include "GamePlayBenchScene.h"

#include "game/tumbla/machinery/BombView.h"
#include "game/tumbla/machinery/ElevatorView.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>

using namespace engine;

namespace {

// One physics step per frame, so a frame and a bare step cover the same simulated time.
constexpr double kFrame = 0.02;

struct MachineryScene : GamePlayBenchScene
{
    MachineryScene() : GamePlayBenchScene(19, kFrame)
    {
        Runtime::Current().GetOrAddSystem<RenderSystem>().SetDrawOnDemand(true);
    }

    template <typename T> T* Place(const char* path, Vector3 at)
    {
        GameObject* copy = Instantiate(Resources::Load<GameObject>(path), at, Quaternion::identity());
        return copy ? copy->GetComponent<T>() : nullptr;
    }

    void AddMachines()
    {
        Place<ElevatorView>("Machinery/Elevator", {1.2f, 0.0f, 0.0f});
        Place<ElevatorView>("Machinery/Elevator", {2.6f, -1.0f, 0.0f});
        Place<ElevatorView>("Machinery/ElevatorSlide", {0.5f, 3.5f, 0.0f});
        BombView* previous = nullptr;
        for (int i = 0; i < 4; ++i) {
            BombView* bomb = Place<BombView>("Machinery/Bomb", {-3.0f + 1.2f * static_cast<float>(i), 5.5f, 0.0f});
            if (!bomb)
                continue;
            // Burning, never blowing: the frame of a chain about to go off.
            bomb->timeCountExplosion = 1e9f;
            bomb->isActive = true;
            if (previous)
                previous->nearItem = {&bomb->transform()};
            previous = bomb;
        }
        // The body on the first lift's platform: a short stroke laid by the game manager.
        Tumbla::GameManager& game = Game();
        for (int i = 0; i <= 6; ++i)
            game.OnAddPosition({-2.1f + 0.2f * static_cast<float>(i), -3.0f, 0.0f});
        game.OnDrawComplete();
        Frames(1);
        game.StopAllCoroutines();
        game.SetCheckVelocity(2);
    }
};

void BM_BusiestMachineryFrame(benchmark::State& state)
{
    MachineryScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("the GamePlay scene did not load its game manager");
        return;
    }
    scene.AddMachines();
    scene.Frames(10);
    btDiscreteDynamicsWorld& bullet = PhysicsWorld3D::Get().engine();
    double frameSeconds = 0.0;
    double bulletSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene.Frames(1);
        const auto t1 = Clock::now();
        bullet.stepSimulation(static_cast<btScalar>(kFrame), 0);
        const auto t2 = Clock::now();
        frameSeconds += std::chrono::duration<double>(t1 - t0).count();
        bulletSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["frame_us"] = benchmark::Counter(frameSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["bullet_us"] = benchmark::Counter(bulletSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["frame_per_bullet"] = bulletSeconds > 0.0 ? frameSeconds / bulletSeconds : 0.0;
}
BENCHMARK(BM_BusiestMachineryFrame)->Unit(benchmark::kMicrosecond);

} // namespace
