// Physics costs: a growing 3D compound (build and step, 150 vs 300 capsules), 24 homing 2D
// bodies on target joints around a 200-point stroke wall, the runtime's physics step
// against a bare engine step of the same world (the adapter's overhead), and a step after
// one level load against a step after 2,000 (what removed bodies leave behind).

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TargetJoint2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/physics3d/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

std::unique_ptr<Runtime> MakeRuntime()
{
    Debug::SetConsoleEnabled(false);
    return std::make_unique<Runtime>(std::make_unique<ManualClock>());
}

// A stroke body on a floor, grown by one capsule child per dot.
struct StrokeScene
{
    std::unique_ptr<Runtime> runtime = MakeRuntime();
    PhysicsWorld3D& world = PhysicsWorld3D::Get();
    GameObject* body = nullptr;
    Rigidbody* rb = nullptr;

    StrokeScene()
    {
        auto& floor = GameObject::Create("Floor");
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>().SetSize({100.0f, 1.0f, 10.0f});
        body = &GameObject::Create("Drawing");
        body->transform().SetPosition({0.0f, 0.5f, 0.0f});
        rb = &body->AddComponent<Rigidbody>();
        rb->SetConstraints(56);
        world.Sync();
    }
    void AddDot(int i)
    {
        auto& dot = GameObject::Create("Dot", &body->transform());
        const float t = static_cast<float>(i) * 0.05f;
        dot.transform().SetLocalPosition({t, 0.3f * std::sin(t), 0.0f});
        auto& cap = dot.AddComponent<CapsuleCollider>();
        cap.SetRadius(0.15f);
        cap.SetDirection(2);
        world.Sync(); // as the next step or query would, one dot at a time
    }
};

void BM_CompoundBuild(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<StrokeScene>();
        state.ResumeTiming();
        for (int i = 0; i < n; ++i)
            scene->AddDot(i);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_CompoundBuild)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_CompoundStep(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    StrokeScene scene;
    for (int i = 0; i < n; ++i)
        scene.AddDot(i);
    for (int i = 0; i < 50; ++i)
        scene.world.Simulate(kDt);
    for (auto _ : state) {
        scene.rb->WakeUp();
        scene.world.Simulate(kDt);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_CompoundStep)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

// 24 pointer-driven bodies circling a 200-point stroke wall, pulled by target joints.
struct HomingScene
{
    std::unique_ptr<Runtime> runtime = MakeRuntime();
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    std::vector<TargetJoint2D*> joints;
    float time = 0.0f;

    HomingScene()
    {
        std::vector<Vector2> stroke;
        for (int i = 0; i < 200; ++i) {
            const float t = static_cast<float>(i) / 199.0f * 6.0f - 3.0f;
            stroke.push_back({t, 0.5f * std::sin(t * 2.0f)});
        }
        GameObject::Create("Wall").AddComponent<EdgeCollider2D>().SetPoints(stroke);
        for (int i = 0; i < 24; ++i) {
            auto& bee = GameObject::Create("Bee");
            const float a = static_cast<float>(i) / 24.0f * 6.2831853f;
            bee.transform().SetPosition({4.0f * std::cos(a), 4.0f * std::sin(a), 0.0f});
            auto& rb = bee.AddComponent<Rigidbody2D>();
            rb.SetGravityScale(0.0f);
            bee.AddComponent<CircleCollider2D>().SetRadius(0.2f);
            auto& joint = bee.AddComponent<TargetJoint2D>();
            joint.SetMaxForce(50.0f);
            joints.push_back(&joint);
        }
        world.Sync();
    }
    // Targets sweep through the wall so the bodies keep hitting it.
    std::vector<Vector2> NextTargets()
    {
        time += kDt;
        std::vector<Vector2> targets;
        for (size_t i = 0; i < joints.size(); ++i) {
            const float a = static_cast<float>(i) / 24.0f * 6.2831853f + time;
            targets.push_back({3.0f * std::cos(a * 0.7f), 2.0f * std::sin(a)});
        }
        return targets;
    }
    void Steer()
    {
        const auto targets = NextTargets();
        for (size_t i = 0; i < joints.size(); ++i)
            joints[i]->SetTarget(targets[i]);
    }
};

void BM_HomingBodiesRuntimeStep(benchmark::State& state)
{
    HomingScene scene;
    for (auto _ : state) {
        scene.Steer();
        scene.world.Simulate(kDt);
    }
}
BENCHMARK(BM_HomingBodiesRuntimeStep)->Unit(benchmark::kMicrosecond);

// The same world stepped by Box2D alone: the difference is the adapter's per-step work
// (transform sync, write-back, contact folding and messages).
void BM_HomingBodiesBareBox2DStep(benchmark::State& state)
{
    HomingScene scene;
    scene.Steer();
    scene.world.Simulate(kDt);
    std::vector<b2MouseJoint*> joints; // creation order, as the runtime's
    for (b2Joint* j = scene.world.engine().GetJointList(); j; j = j->GetNext())
        joints.insert(joints.begin(), static_cast<b2MouseJoint*>(j));
    for (auto _ : state) {
        const auto targets = scene.NextTargets();
        for (size_t i = 0; i < joints.size(); ++i)
            joints[i]->SetTarget({targets[i].x, targets[i].y});
        scene.world.engine().Step(kDt, 8, 3);
    }
}
BENCHMARK(BM_HomingBodiesBareBox2DStep)->Unit(benchmark::kMicrosecond);

// Rebuilding a drawn stroke's collider from its outline (two sides of n samples each) and
// stepping, as while drawing: one new outline per step. (Without steps in between, Box2D's
// broadphase move buffer is never flushed and each rebuild gets slower.)
void BM_StrokeOutlineRebuild(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto runtime = MakeRuntime();
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    std::vector<Vector2> top, outline;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * 0.04f;
        top.push_back({t, 0.4f * std::sin(t * 1.5f)});
    }
    for (const Vector2& p : top)
        outline.push_back({p.x, p.y + 0.075f});
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        outline.push_back({it->x, it->y - 0.075f});
    auto& stroke = GameObject::Create("Stroke").AddComponent<PolygonCollider2D>();
    stroke.gameObject().AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    for (auto _ : state) {
        stroke.SetPoints(outline);
        world.Simulate(kDt);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_StrokeOutlineRebuild)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Compound300RuntimeStep(benchmark::State& state)
{
    StrokeScene scene;
    for (int i = 0; i < 300; ++i)
        scene.AddDot(i);
    for (auto _ : state) {
        scene.rb->WakeUp();
        scene.world.Simulate(kDt);
    }
}
BENCHMARK(BM_Compound300RuntimeStep)->Unit(benchmark::kMicrosecond);

void BM_Compound300BareBulletStep(benchmark::State& state)
{
    StrokeScene scene;
    for (int i = 0; i < 300; ++i)
        scene.AddDot(i);
    scene.world.Simulate(kDt);
    for (auto _ : state) {
        scene.rb->WakeUp();
        scene.world.engine().stepSimulation(kDt, 0);
    }
}
BENCHMARK(BM_Compound300BareBulletStep)->Unit(benchmark::kMicrosecond);

// A small level of both worlds: a floor, 12 falling boxes, a 2D edge and 12 falling circles.
// Loading it again destroys the previous one, as a level reload does.
class ReloadedLevel
{
public:
    void Load()
    {
        if (mRoot) {
            DestroyImmediate(mRoot);
            Runtime::Current().Frame(); // frees what was destroyed; the manual clock runs no step
        }
        mRoot = &GameObject::Create("Level");
        auto& floor = GameObject::Create("Floor", &mRoot->transform());
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 10.0f});
        const std::vector<Vector2> edge{{-20.0f, 0.0f}, {20.0f, 0.0f}};
        floor.AddComponent<EdgeCollider2D>().SetPoints(edge);
        for (int i = 0; i < 12; ++i) {
            const float x = static_cast<float>(i) * 1.5f - 9.0f;
            auto& box = GameObject::Create("Box", &mRoot->transform());
            box.transform().SetPosition({x, 1.0f + 0.1f * static_cast<float>(i), 0.0f});
            box.AddComponent<Rigidbody>();
            box.AddComponent<BoxCollider>();
            auto& ball = GameObject::Create("Ball", &mRoot->transform());
            ball.transform().SetPosition({x, 2.0f + 0.1f * static_cast<float>(i), 0.0f});
            ball.AddComponent<Rigidbody2D>();
            ball.AddComponent<CircleCollider2D>().SetRadius(0.4f);
        }
        // The first steps of the level: the bodies fall and land.
        for (int i = 0; i < 30; ++i)
            Step();
    }
    void Step()
    {
        PhysicsWorld3D::Get().Simulate(kDt);
        PhysicsWorld2D::Get().Simulate(kDt);
    }
    void WakeAll()
    {
        for (Transform* child : mRoot->transform().children()) {
            if (auto* rb = child->gameObject().GetComponent<Rigidbody>())
                rb->WakeUp();
            if (auto* rb = child->gameObject().GetComponent<Rigidbody2D>())
                rb->WakeUp();
        }
    }

private:
    GameObject* mRoot = nullptr;
};

// Median seconds of one step of both worlds, the bodies kept awake.
double MedianStep(ReloadedLevel& level, int steps)
{
    std::vector<double> times;
    for (int i = 0; i < steps; ++i) {
        level.WakeAll();
        const auto t0 = std::chrono::steady_clock::now();
        level.Step();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(times.begin(), times.begin() + steps / 2, times.end());
    return times[static_cast<size_t>(steps / 2)];
}

// Arg: how many times the level was loaded before the measured steps.
void BM_StepAfterReloads(benchmark::State& state)
{
    auto runtime = MakeRuntime();
    ReloadedLevel level;
    for (int64_t i = 0; i < state.range(0); ++i)
        level.Load();
    for (auto _ : state) {
        level.WakeAll();
        level.Step();
    }
}
BENCHMARK(BM_StepAfterReloads)->Arg(1)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The step after 2,000 loads divided by the step after one, in one run.
void BM_StepCostRatioAfter2000Reloads(benchmark::State& state)
{
    for (auto _ : state) {
        auto runtime = MakeRuntime();
        ReloadedLevel level;
        level.Load();
        const double first = MedianStep(level, 200);
        for (int i = 1; i < 2000; ++i)
            level.Load();
        const double later = MedianStep(level, 200);
        state.counters["after1_us"] = first * 1e6;
        state.counters["after2000_us"] = later * 1e6;
        state.counters["ratio"] = later / first;
    }
}
BENCHMARK(BM_StepCostRatioAfter2000Reloads)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
