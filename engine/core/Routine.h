#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class MonoBehaviour;
struct RoutineState;

// What a suspended routine waits for. Filled by the awaitables below, read by the scheduler.
struct RoutineWait
{
    enum class Kind { Running, NextFrame, Seconds, SecondsRealtime, Predicate, FixedUpdate, EndOfFrame, Routine };
    Kind kind = Kind::Running;
    int frame = 0;           // frame of the yield: nothing resumes in the frame it yielded
    double deadline = 0.0;   // game time (Seconds) or live clock (SecondsRealtime)
    long long fixedStep = 0; // fixed-step count at the yield
    std::function<bool()> done;
};

// A timed routine: a C++20 coroutine run by the runtime on behalf of a MonoBehaviour.
//   co_await nullptr / NextFrame{}      next frame, after Update
//   co_await WaitForSeconds{t}          game time; stalls while timeScale is 0
//   co_await WaitForSecondsRealtime{t}  the live clock
//   co_await WaitUntil{f}, WaitWhile{f} checked at once, then every frame after Update
//   co_await WaitForFixedUpdate{}       after the next fixed step's physics callbacks
//   co_await WaitForEndOfFrame{}        after rendering
//   co_await OtherRoutine(...)          runs it nested, as part of this routine
//   co_await StartCoroutine(...)        waits for an independent routine to finish
// A capturing lambda must never be a routine itself: its captures die before it resumes.
class [[nodiscard]] Routine
{
public:
    struct promise_type
    {
        RoutineState* state = nullptr;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        template <typename A> A&& await_transform(A&& awaitable) { return std::forward<A>(awaitable); }
        struct NextFrameAwaiter await_transform(std::nullptr_t);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : mHandle(h) {}
    Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            Reset();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(mHandle); }
    Handle Release() { return std::exchange(mHandle, {}); }

    // Nested: the inner routine runs at once, as part of the awaiting one.
    struct NestedAwaiter
    {
        Handle inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(Handle outer);
        void await_resume();
    };
    NestedAwaiter operator co_await() & { return {mHandle}; }
    NestedAwaiter operator co_await() && { return {mHandle}; }

private:
    void Reset()
    {
        if (mHandle)
            mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

// The handle StartCoroutine returns. Empty when nothing was started.
class Coroutine
{
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<RoutineState> state) : mState(std::move(state)) {}
    bool IsRunning() const;
    explicit operator bool() const { return !mState.expired(); }
    bool operator==(std::nullptr_t) const { return mState.expired(); }
    const std::weak_ptr<RoutineState>& state() const { return mState; }

    struct Awaiter
    {
        std::weak_ptr<RoutineState> target;
        bool await_ready() const;
        void await_suspend(Routine::Handle h);
        void await_resume() const {}
    };
    Awaiter operator co_await() const { return {mState}; }

private:
    std::weak_ptr<RoutineState> mState;
};

namespace detail {
RoutineWait& WaitOf(Routine::Handle h);
int CurrentFrame();
double GameTime();
double LiveTime();
long long FixedStepCount();
} // namespace detail

struct NextFrameAwaiter
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter Routine::promise_type::await_transform(std::nullptr_t)
{
    return {};
}

struct NextFrame
{
    NextFrameAwaiter operator co_await() const { return {}; }
};

struct WaitForSeconds
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime
{
    float seconds;
    bool await_ready() const noexcept { return seconds <= 0.0f; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil
{
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitWhile
{
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace engine
