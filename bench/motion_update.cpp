// Cost of the engine's motion per frame: 1,000 simultaneous local-move tweens, 100 animated hero
// skeletons (time, events, pose) and the parts they hand to drawing, and one whole frame of both.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/flow/TweenSystem.h"
#include "engine/flow/Tweens.h"

namespace tw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void StartTweens(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* g = GameObject::Create("Mover" + std::to_string(i));
        // Endless back-and-forth, so every tween is still running in every measured frame.
        Tweens::MoveLocal(g->transform(), {static_cast<float>(i % 37), static_cast<float>(i % 11), 0}, 1.5f)
            ->SetEase(Ease::InOutSine)
            ->SetLoops(-1, LoopType::Yoyo);
    }
}

std::vector<SkeletonAnimation*> StartSkeletons(int count) {
    static const char* kAnims[] = {"walk", "idle", "happy", "die_by_lightning"};
    std::vector<SkeletonAnimation*> out;
    for (int i = 0; i < count; ++i) {
        GameObject* g = GameObject::Create("Hero" + std::to_string(i));
        g->transform()->SetPosition({static_cast<float>(i % 10), static_cast<float>(i / 10), 0});
        auto* s = g->AddComponent<SkeletonAnimation>();
        s->skeletonDataAsset = "hero";
        s->initialSkinName = "skin" + std::to_string(i % 26);
        s->AnimationName = kAnims[i % 4];
        s->loop = true;
        s->Awake();  // loads now that its fields are set
        out.push_back(s);
    }
    return out;
}

void BM_ThousandLocalMoveTweens(benchmark::State& state) {
    Engine engine;
    StartTweens(1000);
    engine.Frame(kFrame);  // past the frame they were made in
    auto& tweens = engine.System<TweenSystem>();
    for (auto _ : state) tweens.Update();
    state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_ThousandLocalMoveTweens)->Unit(benchmark::kMicrosecond);

void BM_HundredSkeletons(benchmark::State& state) {
    Engine engine;
    auto skeletons = StartSkeletons(100);
    engine.Frame(kFrame);
    auto& system = engine.System<SkeletonSystem>();
    for (auto _ : state) system.Update();
    state.counters["skeletons"] = system.Count();
}
BENCHMARK(BM_HundredSkeletons)->Unit(benchmark::kMicrosecond);

void BM_HundredSkeletonsDrawList(benchmark::State& state) {
    Engine engine;
    auto skeletons = StartSkeletons(100);
    engine.Frame(kFrame);
    std::vector<SkeletonPart> parts;
    for (auto _ : state) {
        parts.clear();
        for (SkeletonAnimation* s : skeletons) s->CollectParts(parts);
        benchmark::DoNotOptimize(parts.data());
    }
    state.counters["parts"] = static_cast<double>(parts.size());
}
BENCHMARK(BM_HundredSkeletonsDrawList)->Unit(benchmark::kMicrosecond);

// A whole headless frame (no drawing output) with both at once.
void BM_FrameOfTweensAndSkeletons(benchmark::State& state) {
    Engine engine;
    StartTweens(1000);
    auto skeletons = StartSkeletons(100);
    engine.Frame(kFrame);
    for (auto _ : state) engine.Frame(kFrame);
}
BENCHMARK(BM_FrameOfTweensAndSkeletons)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
    tw::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
