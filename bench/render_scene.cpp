// Cost of drawing one off-screen 1080 × 1920 frame of a scene of 200 sprites through the
// components (camera, render system, sprite renderers), against the same quads sent straight to the
// painter, and of a level-like mix of sprites, shapes, lines and texts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace tw {
namespace {

// Three small pictures of our own, so the figures do not move when the game's art changes.
std::filesystem::path WriteSprites() {
    const auto root = std::filesystem::temp_directory_path() / "tapwalk_bench_render";
    std::filesystem::create_directories(root / "sprites");
    const char* colours[] = {"#d04030", "#30a050", "#3060c0"};
    for (int i = 0; i < 3; ++i) {
        std::ofstream(root / "sprites" / ("b" + std::to_string(i) + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
               "<circle cx=\"50\" cy=\"50\" r=\"45\" fill=\""
            << colours[i]
            << "\"/><rect x=\"30\" y=\"30\" width=\"40\" height=\"40\" fill=\"#ffffff\"/></svg>";
    }
    return root;
}

struct Scene {
    Engine engine;
    Painter* painter = nullptr;
    std::vector<Transform*> sprites;

    explicit Scene(const std::filesystem::path& root) {
        Content::SetRoot(root);
        std::string error;
        auto p = Painter::CreateOffscreen(1080, 1920, PainterDef{}, error);
        if (!p) throw std::runtime_error(error);
        painter = p.get();
        engine.System<RenderSystem>().SetPainter(std::move(p));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    // Spread over the 7.2 × 12.8 view, turned and scaled, in a fixed pseudo-random pattern.
    void AddSprites(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("S" + std::to_string(i));
            const float fx = static_cast<float>((i * 37) % 100) / 100.0f,
                        fy = static_cast<float>((i * 61) % 100) / 100.0f;
            go->transform()->SetPosition({-3.4f + 6.8f * fx, -6.2f + 12.4f * fy, 0});
            go->transform()->SetLocalEulerAngles({0, 0, static_cast<float>(i * 13 % 360)});
            const float s = 0.5f + static_cast<float>(i % 5) * 0.15f;
            go->transform()->SetLocalScale({s, s, 1});
            auto* r = go->AddComponent<SpriteRenderer>();
            r->sprite = "b" + std::to_string(i % 3);
            r->sortingOrder = i % 7;
            sprites.push_back(go->transform());
        }
    }
};

void BM_ComponentFrameOf200Sprites(benchmark::State& state) {
    Scene scene(WriteSprites());
    scene.AddSprites(200);
    auto& render = scene.engine.System<RenderSystem>();
    render.DrawFrame();  // rasterise every sprite once, as the first frame of a level does
    const int rasters = scene.painter->SpriteRasterisations();
    for (auto _ : state) render.DrawFrame();
    state.counters["rasterisations"] = scene.painter->SpriteRasterisations() - rasters;
    state.counters["draw calls"] = scene.painter->LastFrameStats().drawCalls;
    state.counters["triangles"] = scene.painter->LastFrameStats().triangles;
}
BENCHMARK(BM_ComponentFrameOf200Sprites)->Unit(benchmark::kMillisecond);

void BM_ComponentFrameOf200MovingSprites(benchmark::State& state) {
    Scene scene(WriteSprites());
    scene.AddSprites(200);
    auto& render = scene.engine.System<RenderSystem>();
    render.DrawFrame();
    float t = 0;
    for (auto _ : state) {
        t += 1;
        for (Transform* s : scene.sprites) s->SetLocalEulerAngles({0, 0, t});
        render.DrawFrame();
    }
}
BENCHMARK(BM_ComponentFrameOf200MovingSprites)->Unit(benchmark::kMillisecond);

// The floor: the same 200 quads handed to the painter without components.
void BM_PainterFrameOf200Sprites(benchmark::State& state) {
    Scene scene(WriteSprites());
    scene.AddSprites(200);
    Painter& p = *scene.painter;
    const float ppu = 1920 / 12.8f;
    std::vector<std::pair<std::string, Affine2D>> quads;
    for (Transform* s : scene.sprites) {
        const Vector3 at = s->position();
        quads.emplace_back(s->gameObject()->GetComponent<SpriteRenderer>()->sprite,
                           Affine2D::TRS({540 + at.x * ppu, 960 - at.y * ppu}, s->localEulerAngles().z,
                                         Vector2(s->localScale()) * ppu));
    }
    auto frame = [&] {
        p.BeginFrame({0.2f, 0.3f, 0.5f, 1});
        for (auto& [name, xf] : quads) p.DrawSprite(name, xf);
        p.EndFrame();
    };
    frame();
    for (auto _ : state) frame();
}
BENCHMARK(BM_PainterFrameOf200Sprites)->Unit(benchmark::kMillisecond);

// The cost of an empty 1080 × 1920 frame: clearing and finishing it.
void BM_EmptyFrame(benchmark::State& state) {
    Scene scene(WriteSprites());
    auto& render = scene.engine.System<RenderSystem>();
    for (auto _ : state) render.DrawFrame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// A level's worth of everything: 200 sprites, 40 shapes, 20 lines, 10 texts.
void BM_ComponentFrameOfAMixedLevel(benchmark::State& state) {
    Scene scene(WriteSprites());
    scene.AddSprites(200);
    for (int i = 0; i < 40; ++i) {
        auto* s = GameObject::Create("Shape")->AddComponent<ShapeRenderer>();
        s->transform()->SetPosition({-3 + 0.15f * i, -5 + 0.25f * i, 0});
        s->shape = static_cast<ShapeKind>(i % 3);
        s->size = {1.2f, 0.4f};
        s->outlineColor = Color::black();
        s->outlineWidth = 0.05f;
    }
    for (int i = 0; i < 20; ++i) {
        auto* l = GameObject::Create("Line")->AddComponent<LineRenderer>();
        for (int k = 0; k < 10; ++k)
            l->positions.push_back({-3 + 0.6f * k, -4 + 0.4f * i + 0.1f * (k % 2), 0});
    }
    for (int i = 0; i < 10; ++i) {
        auto* w = GameObject::Create("Text")->AddComponent<WorldText>();
        w->transform()->SetPosition({0, -5.5f + i * 1.2f, 0});
        w->text = "Level " + std::to_string(i + 1);
    }
    auto& render = scene.engine.System<RenderSystem>();
    render.DrawFrame();
    for (auto _ : state) render.DrawFrame();
    state.counters["draw calls"] = scene.painter->LastFrameStats().drawCalls;
}
BENCHMARK(BM_ComponentFrameOfAMixedLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
