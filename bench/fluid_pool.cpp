// Cost of the liquid: 1,000 particles pooling in a level-like container (ground, two walls, a sloped
// bar and one dynamic box) for 600 steps of 0.02 s, through the engine's frame loop, against the same
// 1,000 particles as rigid-body circles in the same container; and one drawn 1080 × 1920 frame of
// the pooled liquid against a frame of 200 sprites. Prints µs per step for both simulations, the line
// "fluid / box2d circles = R" and the frames' ratio at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidParticle.h"
#include "engine/fluid/FluidRenderer.h"
#include "engine/fluid/FluidSpawner.h"
#include "engine/fluid/FluidWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace tw;

constexpr int kParticles = 1000;
constexpr int kSteps = 600;
constexpr float kDt = 0.02f;
constexpr float kRadius = 0.06f;

std::map<std::string, double> g_microsPerStep;
std::map<std::string, double> g_frameMillis;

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

FluidSpawner* Liquid() {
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
    return s;
}

void BM_FluidPool(benchmark::State& state) {
    Run(state, "fluid", [] {
        Container();
        Liquid();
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

// ---- drawing ----

// Three small pictures of our own, so the figures do not move when the game's art changes.
std::filesystem::path WriteSprites() {
    const auto root = std::filesystem::temp_directory_path() / "tapwalk_bench_fluid";
    std::filesystem::create_directories(root / "sprites");
    const char* colours[] = {"#d04030", "#30a050", "#3060c0"};
    for (int i = 0; i < 3; ++i)
        std::ofstream(root / "sprites" / ("b" + std::to_string(i) + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><circle cx=\"50\" cy=\"50\" "
               "r=\"45\" fill=\""
            << colours[i] << "\"/><rect x=\"30\" y=\"30\" width=\"40\" height=\"40\" fill=\"#ffffff\"/></svg>";
    return root;
}

// An off-screen 1080 × 1920 output and a level's camera (12.8 world units high) over the container.
void Output(Engine& engine) {
    std::string error;
    auto painter = Painter::CreateOffscreen(1080, 1920, PainterDef{}, error);
    if (!painter) throw std::runtime_error(error);
    engine.System<RenderSystem>().SetPainter(std::move(painter));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 6.4f;
}

void Frames(benchmark::State& state, Engine& engine) {
    auto& render = engine.System<RenderSystem>();
    render.DrawFrame();  // rasterise what needs it once, as a level's first frame does
    for (auto _ : state) render.DrawFrame();
    state.counters["triangles"] = render.painter()->LastFrameStats().triangles;
}

void BM_FrameOfTheLiquid(benchmark::State& state) {
    Content::SetRoot(WriteSprites());
    Engine engine;
    Time::fixedDeltaTime = kDt;
    Container();
    Liquid()->gameObject()->AddComponent<FluidRenderer>();
    for (int i = 0; i < kSteps; ++i) engine.Frame(kDt);  // pooled, as in the simulation above
    Output(engine);
    const auto t0 = std::chrono::steady_clock::now();
    Frames(state, engine);
    g_frameMillis["liquid"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / (state.iterations() + 1);
}
BENCHMARK(BM_FrameOfTheLiquid)->Unit(benchmark::kMillisecond);

void BM_FrameOf200Sprites(benchmark::State& state) {
    Content::SetRoot(WriteSprites());
    Engine engine;
    Output(engine);
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("S" + std::to_string(i));
        const float fx = static_cast<float>((i * 37) % 100) / 100.0f, fy = static_cast<float>((i * 61) % 100) / 100.0f;
        go->transform()->SetPosition({-3.4f + 6.8f * fx, -6.2f + 12.4f * fy, 0});  // over the whole view
        go->transform()->SetLocalEulerAngles({0, 0, static_cast<float>(i * 13 % 360)});
        const float s = 0.5f + static_cast<float>(i % 5) * 0.15f;
        go->transform()->SetLocalScale({s, s, 1});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = "b" + std::to_string(i % 3);
        r->sortingOrder = i % 7;
    }
    const auto t0 = std::chrono::steady_clock::now();
    Frames(state, engine);
    g_frameMillis["sprites"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / (state.iterations() + 1);
}
BENCHMARK(BM_FrameOf200Sprites)->Unit(benchmark::kMillisecond);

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
    const auto liquid = g_frameMillis.find("liquid"), sprites = g_frameMillis.find("sprites");
    if (liquid != g_frameMillis.end() && sprites != g_frameMillis.end()) {
        std::printf("frame of 1000 particles: %.2f ms, frame of 200 sprites: %.2f ms\n", liquid->second, sprites->second);
        std::printf("liquid frame / 200 sprites frame = %.3f\n", liquid->second / sprites->second);
    }
    return 0;
}
