/*
 * Runs coroutines by polling. Start takes over a routine's root frame and runs it at once to its
 * first suspension; an awaiter then records in the shared RoutineWait what the routine waits for,
 * and one of the three resume passes later tests that record and resumes the innermost frame.
 * Nested routines share one RoutineState and hand control to each other directly, without a pass
 * in between. Finish destroys the root frame, while finished entries stay in mActive until Compact
 * drops them.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/services/Log.h"

#include <algorithm>

namespace engine {

using Kind = RoutineWait::Kind;

RoutineState::~RoutineState()
{
    if (root)
        root.destroy();
}

// ---- awaiters ----------------------------------------------------------------------------

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept
{
    // A nested routine that ends hands control straight to its awaiter, in the same pass. For the
    // root the stack holds one handle, so the no-op handle returns control to Resume, which finds
    // root.done() and calls Finish.
    RoutineState* owner = h.promise().state;
    if (owner && owner->stack.size() > 1 && owner->stack.back() == h) {
        owner->stack.pop_back();
        return owner->stack.back();
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle outer)
{
    // Sharing the state lets an await inside the inner routine write the same wait record, and the
    // push makes Resume continue the inner frame, not the outer one.
    RoutineState* state = outer.promise().state;
    inner.promise().state = state;
    if (state)
        state->stack.push_back(inner);
    return inner;
}

void Routine::NestedAwaiter::await_resume()
{
    // Rethrown inside the awaiting routine, which may catch it; uncaught, it climbs frame by frame
    // to the root, where Finish logs it.
    if (inner && inner.promise().exception)
        std::rethrow_exception(inner.promise().exception);
}

namespace detail {
RoutineWait& WaitOf(Routine::Handle h)
{
    static RoutineWait orphan;
    RoutineState* state = h.promise().state;
    return state ? state->wait : orphan;
}
int CurrentFrame()
{
    return Time::frameCount;
}
double GameTime()
{
    return Runtime::Current().GameTimeExact();
}
double LiveTime()
{
    return Runtime::Current().clock().Now();
}
long long FixedStepCount()
{
    return Runtime::Current().FixedStepCount();
}
} // namespace detail

namespace {
RoutineWait& Begin(Routine::Handle h, Kind kind)
{
    RoutineWait& w = detail::WaitOf(h);
    w = RoutineWait{};
    w.kind = kind;
    w.frame = detail::CurrentFrame();
    return w;
}
} // namespace

void NextFrameAwaiter::await_suspend(Routine::Handle h) const
{
    Begin(h, Kind::NextFrame);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const
{
    Begin(h, Kind::Seconds).deadline = Runtime::Current().FrameGameTime() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const
{
    Begin(h, Kind::SecondsRealtime).deadline = detail::LiveTime() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const
{
    Begin(h, Kind::Predicate).done = predicate;
}

void WaitWhile::await_suspend(Routine::Handle h) const
{
    Begin(h, Kind::Predicate).done = [p = predicate] { return !p(); };
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const
{
    // A yield at step count 7 resumes after step 8, since the pass needs a count greater than the
    // recorded one.
    Begin(h, Kind::FixedUpdate).fixedStep = detail::FixedStepCount();
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const
{
    Begin(h, Kind::EndOfFrame).fixedStep = Runtime::Current().routines().EndOfFramePass();
}

bool Coroutine::IsRunning() const
{
    auto s = mState.lock();
    return s && !s->finished;
}

bool Coroutine::Awaiter::await_ready() const
{
    auto s = target.lock();
    return !s || s->finished;
}

void Coroutine::Awaiter::await_suspend(Routine::Handle h)
{
    // Holds the target weakly, so waiting does not keep it alive, and a vanished state counts as
    // finished.
    Begin(h, Kind::Routine).done = [t = target] {
        auto s = t.lock();
        return !s || s->finished;
    };
}

// ---- scheduler ---------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler()
{
    StopAll();
}

Coroutine RoutineScheduler::Start(MonoBehaviour& owner, Routine routine)
{
    auto state = std::make_shared<RoutineState>();
    state->root = routine.Release();
    if (!state->root)
        return {};
    state->root.promise().state = state.get();
    state->stack.push_back(state->root);
    state->owner = &owner;
    state->ownerName = owner.name();
    mActive.push_back(state);
    owner.mRoutines.push_back(state);
    Resume(state);
    return Coroutine{state};
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state)
{
    state->wait.kind = Kind::Running;
    state->running = true;
    state->stack.back().resume();
    state->running = false;
    if (state->root.done() || state->stopRequested)
        Finish(*state);
}

void RoutineScheduler::Finish(RoutineState& state)
{
    if (state.finished)
        return;
    // Set before the frame is destroyed, because destructors of its locals may come back through
    // Stop.
    state.finished = true;
    if (state.root && state.root.done() && state.root.promise().exception) {
        try {
            std::rethrow_exception(state.root.promise().exception);
        } catch (const std::exception& e) {
            Debug::LogErrorf("Routine on '{}' ended by an exception: {}", state.ownerName, e.what());
        } catch (...) {
            Debug::LogErrorf("Routine on '{}' ended by an unknown exception", state.ownerName);
        }
    }
    state.owner = nullptr;
    // The nested handles go first: destroying the root frame also destroys the Routine objects in
    // it that own the nested frames.
    state.stack.clear();
    if (state.root) {
        state.root.destroy();
        state.root = {};
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state)
{
    if (!state || state->finished)
        return;
    if (state->running) {
        // It is stopping itself: its frame is live on the stack, so it ends at its next suspension.
        state->stopRequested = true;
        return;
    }
    Finish(*state);
}

template <typename Ready> void RoutineScheduler::ResumeWhere(Ready ready)
{
    // Routines started during the pass lie beyond count and are left for a later one; Start has
    // already run their first stretch.
    const size_t count = mActive.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& candidate = *mActive[i];
        if (candidate.finished || candidate.running || !ready(candidate.wait))
            continue;
        // A copy: the routine may start others, which moves the list.
        std::shared_ptr<RoutineState> state = mActive[i];
        Resume(state);
    }
    Compact();
}

void RoutineScheduler::ResumeAfterUpdate()
{
    const int frame = detail::CurrentFrame();
    const double gameTime = Runtime::Current().FrameGameTime();
    const double live = detail::LiveTime();
    ResumeWhere([&](RoutineWait& w) {
        if (w.frame >= frame)
            return false;
        switch (w.kind) {
        case Kind::NextFrame:
            return true;
        case Kind::Seconds:
            // The tolerance absorbs rounding in the summed game time: a deadline of 2.5 is met by
            // 2.4999999999.
            return gameTime >= w.deadline - 1e-9;
        case Kind::SecondsRealtime:
            return live >= w.deadline;
        case Kind::Predicate:
        case Kind::Routine:
            return w.done();
        default:
            return false;
        }
    });
}

void RoutineScheduler::ResumeAfterFixedStep()
{
    const long long step = detail::FixedStepCount();
    ResumeWhere([&](RoutineWait& w) { return w.kind == Kind::FixedUpdate && w.fixedStep < step; });
}

void RoutineScheduler::ResumeAtEndOfFrame()
{
    // The counter moves on before anything resumes. In pass 4 a routine waiting with 4 resumes; if
    // it yields again at once it records 5, and 5 <= 4 fails, which keeps it for the next frame.
    const int pass = mEndOfFramePass++;
    ResumeWhere([&](RoutineWait& w) { return w.kind == Kind::EndOfFrame && w.fixedStep <= pass; });
}

void RoutineScheduler::StopAll()
{
    // Moved out first, so destructors that start or stop routines do not change the list being
    // walked.
    auto active = std::move(mActive);
    mActive.clear();
    for (auto& state : active)
        Finish(*state);
}

void RoutineScheduler::Compact()
{
    mActive.erase(std::remove_if(mActive.begin(), mActive.end(), [](const auto& s) { return s->finished; }),
                  mActive.end());
}

size_t RoutineScheduler::ActiveCount() const
{
    return static_cast<size_t>(
        std::count_if(mActive.begin(), mActive.end(), [](const auto& s) { return !s->finished; }));
}

} // namespace engine
