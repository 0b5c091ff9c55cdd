// Cost of mixing: one device buffer (1024 frames) with many voices at odd pitches; synthesising the
// longest recipe (the game music loop) whole, against streaming it: the first stretch once the piece
// is measured, and the measuring (one pass made a stretch at a time, kept nowhere).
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

tw::AudioClip LazyGameMusic() {
    return tw::LoadClipFile(tw::AudioClipLibrary::Content().folder() / "GameMusic.json", true);
}

void BM_StreamGameMusicMeasure(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LazyGameMusic().OpenStream(true));
}
BENCHMARK(BM_StreamGameMusicMeasure)->Unit(benchmark::kMillisecond);

void BM_StreamGameMusicStretch(benchmark::State& state) {
    const tw::AudioClip clip = LazyGameMusic();
    auto stream = clip.OpenStream(true);
    std::vector<int16_t> stretch(2048 * 2);
    for (auto _ : state) stream->Read(stretch.data(), 2048);
    state.SetItemsProcessed(state.iterations() * 2048);
}
BENCHMARK(BM_StreamGameMusicStretch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
