/*
 * Turns the timing hooks of a frame into CSV rows and keeps the named gauges that fill the last
 * columns. BeginFrame resets the totals, and each Switch charges the time since the previous one
 * to the phase being left. The row goes out only at the next BeginFrame or at Close, so time
 * reported through Add after EndFrameWork still lands in its own frame. Gauges live in
 * process-wide lists, and writing the header freezes which of them get a column.
 */
#include "engine/core/FrameStats.h"

#include "engine/core/RuntimeSystem.h"
#include "engine/services/Log.h"

#include <unistd.h>

#include <algorithm>

namespace engine {

namespace {
// Indexed by FramePhase, so the order here must follow the enum: WriteHeader walks this array and
// WriteRow walks mSeconds, and the two have to line up.
constexpr std::array<std::string_view, kFramePhaseCount> kNames = {
    "loads",  "input",   "scripts", "physics3d", "physics2d",      "animation",
    "tweens", "systems", "drawing", "present",   "physics3d_step", "physics2d_step"};

// Resident memory in KiB, from the second field of /proc/self/statm (0 where there is none).
long long ResidentKiB()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    // The field counts pages: 2,500 pages of 4,096 bytes give 2,500 * 4 = 10,000 KiB.
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

struct Gauge
{
    std::string name;
    long long value = 0;
    long long (*sample)() = nullptr;
};

std::vector<Gauge>& GaugeList()
{
    static std::vector<Gauge> gauges;
    return gauges;
}

std::vector<std::string>& GaugeNames()
{
    static std::vector<std::string> names;
    return names;
}

// Registers the name on first use, in both lists, which keeps them in the same order. The
// reference holds only until the list next grows or shrinks, so callers use it at once.
Gauge& Find(std::string_view name)
{
    auto& list = GaugeList();
    auto it = std::find_if(list.begin(), list.end(), [&](const Gauge& g) { return g.name == name; });
    if (it != list.end())
        return *it;
    list.push_back({std::string(name)});
    GaugeNames().push_back(std::string(name));
    return list.back();
}
} // namespace

std::string_view FramePhaseName(FramePhase phase)
{
    const auto i = static_cast<size_t>(phase);
    return i < kNames.size() ? kNames[i] : "other";
}

FrameStats::~FrameStats()
{
    Close();
}

bool FrameStats::Open(const std::string& path)
{
    Close();
    mFile = std::fopen(path.c_str(), "w");
    if (!mFile) {
        Debug::LogErrorf("Frame stats: cannot write '{}'", path);
        return false;
    }
    mHeaderWritten = false;
    mInFrame = false;
    sActive = this;
    return true;
}

void FrameStats::Close()
{
    if (sActive == this)
        sActive = nullptr;
    if (!mFile)
        return;
    // The last frame has no following BeginFrame to write its row.
    if (mInFrame)
        WriteRow();
    mInFrame = false;
    std::fclose(mFile);
    mFile = nullptr;
}

void FrameStats::BeginFrame(long long frameNumber)
{
    if (mInFrame)
        WriteRow();
    mInFrame = true;
    mFrame = frameNumber;
    mSeconds.fill(0.0);
    mWork = 0.0;
    mCurrent = FramePhase::Loads;
    // One clock reading serves both, so the phase times and the frame's work start from the same
    // instant.
    mFrameStart = mSwitchedAt = Clock::now();
}

void FrameStats::Switch(FramePhase phase)
{
    const Clock::time_point now = Clock::now();
    mSeconds[static_cast<size_t>(mCurrent)] += std::chrono::duration<double>(now - mSwitchedAt).count();
    mSwitchedAt = now;
    mCurrent = phase;
}

void FrameStats::EndFrameWork()
{
    // Switching to the phase already running charges its time up to now without leaving it.
    Switch(mCurrent);
    mWork = std::chrono::duration<double>(mSwitchedAt - mFrameStart).count();
}

void FrameStats::Add(FramePhase phase, double seconds)
{
    // A step phase adds to its own column alone, since its time already counts in the physics
    // phase around it. After 12 ms of work, a 4 ms present brings mWork to 16 ms.
    mSeconds[static_cast<size_t>(phase)] += seconds;
    // Work outside the runtime's frame (the present) belongs to the frame's work too.
    if (phase == FramePhase::Present)
        mWork += seconds;
}

std::unordered_map<std::type_index, FramePhase>& FrameStats::SystemPhases()
{
    static std::unordered_map<std::type_index, FramePhase> phases;
    return phases;
}

FramePhase FrameStats::PhaseOf(const RuntimeSystem& system, FramePhase otherwise)
{
    const auto& phases = SystemPhases();
    const auto it = phases.find(typeid(system));
    return it == phases.end() ? otherwise : it->second;
}

void FrameStats::WriteHeader()
{
    std::fputs("frame,work", mFile);
    for (std::string_view name : kNames)
        std::fprintf(mFile, ",%.*s", static_cast<int>(name.size()), name.data());
    std::fputs(",rss_kb", mFile);
    // A copy, so later registrations and removals cannot alter the columns; a gauge removed since
    // then reads 0.
    mGaugeColumns = Gauges::Names();
    for (const std::string& name : mGaugeColumns)
        std::fprintf(mFile, ",%s", name.c_str());
    std::fputc('\n', mFile);
    mHeaderWritten = true;
}

void FrameStats::WriteRow()
{
    if (!mHeaderWritten)
        WriteHeader();
    std::fprintf(mFile, "%lld,%.4f", mFrame, mWork * 1000.0);
    for (double s : mSeconds)
        std::fprintf(mFile, ",%.4f", s * 1000.0);
    std::fprintf(mFile, ",%lld", ResidentKiB());
    // Columns are fixed by the header; a gauge first seen later is left out rather than
    // shifting the columns under the rows already written.
    for (const std::string& name : mGaugeColumns)
        std::fprintf(mFile, ",%lld", Gauges::Get(name));
    std::fputc('\n', mFile);
}

void Gauges::Set(std::string_view name, long long value)
{
    Find(name).value = value;
}

long long Gauges::Get(std::string_view name)
{
    for (const Gauge& g : GaugeList())
        if (g.name == name)
            return g.sample ? g.sample() : g.value;
    return 0;
}

void Gauges::Sample(std::string_view name, long long (*sample)())
{
    // From here on Get calls the function and ignores the value from Set; a null function brings
    // that value back.
    Find(name).sample = sample;
}

void Gauges::Remove(std::string_view name)
{
    std::erase_if(GaugeList(), [&](const Gauge& g) { return g.name == name; });
    std::erase(GaugeNames(), std::string(name));
}

const std::vector<std::string>& Gauges::Names()
{
    return GaugeNames();
}

void Gauges::Clear()
{
    GaugeList().clear();
    GaugeNames().clear();
}

} // namespace engine
