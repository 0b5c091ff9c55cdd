// Cost of mixing: one device buffer (1024 frames) with many voices at odd pitches, and synthesising
// the longest recipe (the game music loop) at load.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundRecipe.h"

namespace {

tw::AudioClipPtr Tone(float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.1f * std::sin(0.05f * static_cast<float>(i));
    return std::make_shared<const tw::AudioClip>("tone", std::move(samples), 1, 44100);
}

void BM_MixBuffer(benchmark::State& state) {
    tw::AudioEngine engine;
    const int fx = engine.AddGroup("fx");
    auto clip = Tone(2);
    for (int i = 0; i < state.range(0); ++i)
        engine.Play(clip, {.volume = 0.5f, .pitch = 0.8f + 0.01f * i, .loop = true, .group = fx});
    for (auto _ : state) engine.Advance(1024.0 / 44100.0);
    state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}
BENCHMARK(BM_MixBuffer)->Arg(8)->Arg(32)->Arg(128);

void BM_SynthesizeGameMusic(benchmark::State& state) {
    const auto path = tw::AudioClipLibrary::Content().folder() / "GameMusic.json";
    for (auto _ : state) benchmark::DoNotOptimize(tw::LoadClipFile(path));
}
BENCHMARK(BM_SynthesizeGameMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
