// The mix runs on the sound card's thread every ~23 ms (1024 frames at 44.1 kHz); it must take
// a small fraction of that. The per-frame source work runs on the main thread.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "support/HeadlessApp.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

std::shared_ptr<engine::AudioClip> Tone(int channels, int frequency, float seconds)
{
    const int frames = static_cast<int>(static_cast<float>(frequency) * seconds);
    auto clip = engine::AudioClip::Create("Tone", frames, channels, frequency);
    std::vector<float> data(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    clip->SetData(data, 0);
    return clip;
}

// One sound card buffer with `voices` clips playing at 22050 Hz mono, mixed to 44.1 kHz stereo.
void BM_MixBuffer(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    auto clip = Tone(1, 22050, 2.0f);
    engine::AudioMixer mixer(44100, 2);
    std::vector<engine::AudioVoice> list;
    for (int i = 0; i < voices; ++i)
        list.push_back({static_cast<uint64_t>(i + 1), clip, 0.01 * i, 0.5f, true, true});
    mixer.Submit(list);
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

// A frame's audio work for `sources` playing sources: advance, collect, hand over.
void BM_FrameWithSources(benchmark::State& state)
{
    testing_support::HeadlessApp app{1.0f / 60.0f};
    auto clip = Tone(1, 22050, 1.0f);
    for (int i = 0; i < state.range(0); ++i) {
        auto& source = app.Spawn<engine::AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.Play();
    }
    for (auto _ : state)
        app.RunFrames(1);
}
BENCHMARK(BM_FrameWithSources)->Arg(0)->Arg(32);

} // namespace
