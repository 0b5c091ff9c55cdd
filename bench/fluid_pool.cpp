// Cost of the liquid: 1,000 particles pooling in a level-like container (ground, two walls, a sloped
// bar and one dynamic box) for 600 steps of 0.02 s, through the engine's frame loop, against the same
// 1,000 particles as rigid-body circles in the same container. Prints µs per step for both and the
// line "fluid / box2d circles = R" at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidParticle.h"
#include "engine/fluid/FluidSpawner.h"
#include "engine/fluid/FluidWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace tw;

constexpr int kParticles = 1000;
constexpr int kSteps = 600;
constexpr float kDt = 0.02f;
constexpr float kRadius = 0.06f;

std::map<std::string, double> g_microsPerStep;

GameObject* Solid(const char* name, Vector2 at, Vector2 size, float angle = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    go->transform()->SetEulerAngles({0, 0, angle});
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
}

// Ground 5 wide, walls 3 high, a bar sloping into the container and a box floating in it.
void Container() {
    Solid("Ground", {0, -0.25f}, {5.4f, 0.5f});
    Solid("WallL", {-2.55f, 1.5f}, {0.1f, 3});
    Solid("WallR", {2.55f, 1.5f}, {0.1f, 3});
    Solid("Bar", {1.2f, 2.0f}, {2.0f, 0.12f}, -20);
    GameObject* box = Solid("Box", {-1.0f, 2.5f}, {0.5f, 0.5f});
    box->AddComponent<Rigidbody2D>()->SetMass(0.5f);
}

// Where the particles start: a loose block above the container, the same for both.
Vector2 StartOf(int i) {
    const int columns = 36;
    return {-2.1f + 0.125f * static_cast<float>(i % columns), 0.2f + 0.125f * static_cast<float>(i / columns)};
}

// Runs one pooling of 600 steps; returns seconds spent in the steps.
double Pool(const std::function<void()>& build) {
    Engine engine;
    Time::fixedDeltaTime = kDt;
    build();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) engine.Frame(kDt);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Run(benchmark::State& state, const char* name, const std::function<void()>& build) {
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const double seconds = Pool(build);
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
    }
    const double micros = total / runs / kSteps * 1e6;
    state.counters["us_per_step"] = micros;
    g_microsPerStep[name] = micros;
}

void BM_FluidPool(benchmark::State& state) {
    Run(state, "fluid", [] {
        Container();
        GameObject* go = GameObject::Create("Water");
        go->SetActive(false);
        auto* s = go->AddComponent<FluidSpawner>();
        s->limit = kParticles;
        s->radius = kRadius;
        s->playOnAwake = false;
        go->SetActive(true);
        s->Emit(kParticles);
        for (int i = 0; i < kParticles; ++i) {
            const Vector2 at = StartOf(i);
            s->particles()[static_cast<size_t>(i)]->transform()->SetPosition({at.x, at.y, 0});
        }
    });
}
BENCHMARK(BM_FluidPool)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Box2DCirclesPool(benchmark::State& state) {
    Run(state, "box2d circles", [] {
        Container();
        for (int i = 0; i < kParticles; ++i) {
            const Vector2 at = StartOf(i);
            GameObject* go = GameObject::Create("Drop");
            go->transform()->SetPosition({at.x, at.y, 0});
            go->AddComponent<Rigidbody2D>()->SetMass(Mathf::PI * kRadius * kRadius);
            go->AddComponent<CircleCollider2D>()->SetRadius(kRadius);
        }
    });
}
BENCHMARK(BM_Box2DCirclesPool)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, micros] : g_microsPerStep) std::printf("%s: %.1f us per step\n", name.c_str(), micros);
    const auto fluid = g_microsPerStep.find("fluid"), circles = g_microsPerStep.find("box2d circles");
    if (fluid != g_microsPerStep.end() && circles != g_microsPerStep.end())
        std::printf("fluid / box2d circles = %.3f\n", fluid->second / circles->second);
    return 0;
}
