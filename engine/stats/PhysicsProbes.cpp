/*
 * Feeds the frame statistics with physics step times and body counts. InstallFrameStatsProbes
 * assigns systems to phases and adds two probe systems, one placed just before the 3D world's step
 * and one just after the 2D world's. The 3D probe hooks two callbacks into Bullet that share a
 * start time, while the 2D probe reads the time Box2D measured itself.
 */
#include "engine/stats/PhysicsProbes.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"

#include <box2d/box2d.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

namespace {
// Set by the callback before an internal Bullet step and read by the one after it. If one
// simulation call runs three substeps, three separate times are added while statistics are active.
FrameStats::Clock::time_point gBulletStepStart;

void BulletBeforeStep(btDynamicsWorld*, btScalar)
{
    gBulletStepStart = FrameStats::Clock::now();
}

void BulletAfterStep(btDynamicsWorld*, btScalar)
{
    if (FrameStats* stats = FrameStats::Active())
        stats->Add(FramePhase::Physics3DStep,
                   std::chrono::duration<double>(FrameStats::Clock::now() - gBulletStepStart).count());
}

// Before the 3D world's step: hooks Bullet's own step once the world exists.
class BulletStepProbe final : public RuntimeSystem
{
public:
    int order() const override { return PhysicsWorld3D::kOrder - 1; }
    void OnFixedStep(float) override
    {
        PhysicsWorld3D* world = Runtime::Current().GetSystem<PhysicsWorld3D>();
        // Hooks a world once; if GetSystem later returns a different one, that gets the callbacks
        // too.
        if (!world || world == mHooked)
            return;
        world->engine().setInternalTickCallback(BulletBeforeStep, nullptr, true);
        world->engine().setInternalTickCallback(BulletAfterStep, nullptr, false);
        mHooked = world;
    }

private:
    PhysicsWorld3D* mHooked = nullptr;
};

// After the 2D world's step: Box2D's profile holds the milliseconds its step took.
class Box2DStepProbe final : public RuntimeSystem
{
public:
    int order() const override { return PhysicsWorld2D::kOrder + 1; }
    void OnFixedStep(float) override
    {
        FrameStats* stats = FrameStats::Active();
        PhysicsWorld2D* world = Runtime::Current().GetSystem<PhysicsWorld2D>();
        // Box2D reports milliseconds and the statistics take seconds, so 2.5 becomes 0.0025.
        if (stats && world)
            stats->Add(FramePhase::Physics2DStep, world->engine().GetProfile().step / 1000.0);
    }
};

// Counts the collision objects in the Bullet world, so objects other than rigid bodies are
// included. Returns 0 without a current runtime or a 3D world.
long long Bodies3D()
{
    PhysicsWorld3D* world = Runtime::HasCurrent() ? Runtime::Current().GetSystem<PhysicsWorld3D>() : nullptr;
    return world ? world->engine().getNumCollisionObjects() : 0;
}

long long Bodies2D()
{
    PhysicsWorld2D* world = Runtime::HasCurrent() ? Runtime::Current().GetSystem<PhysicsWorld2D>() : nullptr;
    return world ? world->engine().GetBodyCount() : 0;
}
} // namespace

void InstallFrameStatsProbes(Runtime& runtime)
{
    FrameStats::AssignPhase<PhysicsWorld3D>(FramePhase::Physics3D);
    FrameStats::AssignPhase<PhysicsWorld2D>(FramePhase::Physics2D);
    FrameStats::AssignPhase<BulletStepProbe>(FramePhase::Physics3D);
    FrameStats::AssignPhase<Box2DStepProbe>(FramePhase::Physics2D);
    FrameStats::AssignPhase<TweenSystem>(FramePhase::Tweens);
    FrameStats::AssignPhase<AnimationSystem>(FramePhase::Animation);
    FrameStats::AssignPhase<RenderSystem>(FramePhase::Drawing);
    runtime.AddSystem<BulletStepProbe>();
    runtime.AddSystem<Box2DStepProbe>();
    Gauges::Sample("bodies3d", Bodies3D);
    Gauges::Sample("bodies2d", Bodies2D);
}

} // namespace engine
