#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class RuntimeSystem;

// Where a frame's wall time goes. The top-level phases partition the frame: each moment of a
// frame counts in exactly one of them. The two "step" entries are inside their physics phase:
// the time the physics engine itself spent stepping, apart from the glue around it.
enum class FramePhase {
    Loads,     // scene loads requested last frame: the old scene destroyed, the new one built and awake
    Input,     // input poll and sampling, main-thread work
    Scripts,   // Start, FixedUpdate, Update, LateUpdate, routines, destroys
    Physics3D, // the 3D world's fixed steps (sync, step, write-back, messages)
    Physics2D, // the 2D world's fixed steps
    Animation, // animators before LateUpdate
    Tweens,    // tween system's update
    Systems,   // other engine systems (audio, events, canvases' updates)
    Drawing,   // the render phase
    Present,   // the window's upload and present
    Physics3DStep,
    Physics2DStep,
    Count
};
constexpr int kFramePhaseCount = static_cast<int>(FramePhase::Count);
// Column name of a phase in the CSV ("input", "physics3d_step", ...).
std::string_view FramePhaseName(FramePhase phase);

// Per-frame measurement: when a recorder is active, the runtime switches it from phase to
// phase as the frame runs, and one CSV row per frame is written: the frame number, the
// milliseconds of the whole frame's work and of each phase, the resident memory in KiB, then
// every gauge. Nothing is measured while no recorder is active (the hooks cost a null test).
class FrameStats
{
public:
    using Clock = std::chrono::steady_clock;

    FrameStats() = default;
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Opens `path` for writing and makes this the active recorder; false (logged) when the
    // file cannot be written. The header row is written with the first frame, so gauges set
    // before it have their columns.
    bool Open(const std::string& path);
    // Writes the last row and stops recording.
    void Close();
    static FrameStats* Active() { return sActive; }

    // The runtime's hooks: a frame begins (the previous row is written), the time from now on
    // counts in `phase`; the frame's own work ends.
    void BeginFrame(long long frameNumber);
    void Switch(FramePhase phase);
    FramePhase current() const { return mCurrent; }
    void EndFrameWork();
    // Time measured elsewhere (the window's present, a physics engine's own step).
    void Add(FramePhase phase, double seconds);

    // Which phase a system's calls count in; others count as Systems, or as the phase of the
    // call site where the runtime says so.
    template <typename T> static void AssignPhase(FramePhase phase) { SystemPhases()[typeid(T)] = phase; }
    static FramePhase PhaseOf(const RuntimeSystem& system, FramePhase otherwise);

private:
    void WriteHeader();
    void WriteRow();
    static std::unordered_map<std::type_index, FramePhase>& SystemPhases();

    static inline FrameStats* sActive = nullptr;
    std::FILE* mFile = nullptr;
    bool mHeaderWritten = false;
    bool mInFrame = false;
    long long mFrame = 0;
    FramePhase mCurrent = FramePhase::Input;
    Clock::time_point mFrameStart;
    Clock::time_point mSwitchedAt;
    double mWork = 0.0;
    std::array<double, kFramePhaseCount> mSeconds{};
    std::vector<std::string> mGaugeColumns;
};

// Switches the active recorder to `phase` for the life of the scope, then back.
class FramePhaseScope
{
public:
    explicit FramePhaseScope(FramePhase phase)
    {
        if (FrameStats* s = FrameStats::Active()) {
            mPrevious = s->current();
            s->Switch(phase);
        }
    }
    ~FramePhaseScope()
    {
        if (FrameStats* s = FrameStats::Active())
            s->Switch(mPrevious);
    }
    FramePhaseScope(const FramePhaseScope&) = delete;
    FramePhaseScope& operator=(const FramePhaseScope&) = delete;

private:
    FramePhase mPrevious = FramePhase::Systems;
};

// Counts anyone can report for the frame statistics: the game's dots, the physics worlds'
// bodies. A gauge is a name and a value that stays until set again; a sampled gauge calls its
// function when a row is written.
class Gauges
{
public:
    static void Set(std::string_view name, long long value);
    static long long Get(std::string_view name);
    // `sample` is called for each row while the gauge stays registered; Remove drops it.
    static void Sample(std::string_view name, long long (*sample)());
    static void Remove(std::string_view name);
    // Names in the order they were first set or registered.
    static const std::vector<std::string>& Names();
    static void Clear();
};

} // namespace engine
