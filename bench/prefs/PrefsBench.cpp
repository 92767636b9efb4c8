#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

// A store in a fresh folder under the system temp folder, removed afterwards. The durable
// figures depend on how fast that disk makes a write durable (an fsync or more per write).
class TempStore
{
public:
    explicit TempStore(PrefsWrites writes)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tumbla-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            mDir = pattern;
        store = SqlitePrefsStore::Open((mDir / "prefs.sqlite3").string(), {writes, {}});
    }
    ~TempStore()
    {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    std::shared_ptr<PrefsStore> store;

private:
    std::filesystem::path mDir;
};

// What a write costs the main thread when it waits for the disk: the durable write in the
// caller's thread (`tumbla prefs`, and the game's writes before the writer thread).
void BM_DurableSetInt(benchmark::State& state)
{
    TempStore temp(PrefsWrites::Synchronous);
    PlayerPrefs::SetStore(temp.store);
    int i = 0;
    for (auto _ : state)
        PlayerPrefs::SetInt("coins", ++i);
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_DurableSetInt)->Unit(benchmark::kMicrosecond);

// What a write costs the game's main thread: into the view and onto the writer's queue.
void BM_QueuedSetInt(benchmark::State& state)
{
    TempStore temp(PrefsWrites::Queued);
    PlayerPrefs::SetStore(temp.store);
    int i = 0;
    for (auto _ : state)
        PlayerPrefs::SetInt("coins", ++i);
    PlayerPrefs::Save(); // after the timed loop: the writer's work is not the main thread's
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_QueuedSetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetInt(benchmark::State& state)
{
    TempStore temp(PrefsWrites::Queued);
    PlayerPrefs::SetStore(temp.store);
    // A store of the size a long-played game reaches: a few hundred keys.
    for (int i = 0; i < 300; ++i)
        temp.store->Set("level" + std::to_string(i), i);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerPrefs::GetInt("level150"));
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_SqliteGetInt)->Unit(benchmark::kMicrosecond);

void BM_MemoryGetInt(benchmark::State& state)
{
    PlayerPrefs::SetStore(std::make_shared<MemoryPrefsStore>());
    for (int i = 0; i < 300; ++i)
        PlayerPrefs::SetInt("level" + std::to_string(i), i);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerPrefs::GetInt("level150"));
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_MemoryGetInt)->Unit(benchmark::kMicrosecond);

} // namespace
