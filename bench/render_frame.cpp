// Cost of drawing: one off-screen frame of 200 sprites at the reference resolution, 1080 x 1920,
// through the software backend that headless runs and screenshots use.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/render/Painter.h"

namespace tw {
namespace {

struct Item {
    const char* sprite;
    Affine2D xf;
    SpriteDraw draw;
};

// A level's worth of props: one to one and a half units each (150 px per unit, as the camera shows
// about 7.2 units across), a share of them turned, some mirrored, tinted or half transparent.
std::vector<Item> Scatter(int count, float turnedShare) {
    const char* names[] = {"quadrants", "post", "white", "panel"};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 1080), y(0, 1920), size(150, 225), unit(0, 1);
    std::vector<Item> items;
    for (int i = 0; i < count; ++i) {
        const float s = size(rng);
        const float turn = unit(rng) < turnedShare ? unit(rng) * 360 : 0;
        Item it{names[i % 4], Affine2D::TRS({x(rng), y(rng)}, turn, {i % 5 == 0 ? -s : s, s}), {}};
        if (i % 7 == 0) it.draw.tint = {1, 0.8f, 0.6f, 1};
        if (i % 11 == 0) it.draw.tint.a = 0.5f;
        if (it.sprite == std::string_view("panel")) {
            it.draw.sliced = true;
            it.draw.size = {2, 0.5f};
        }
        items.push_back(it);
    }
    return items;
}

void DrawFrames(benchmark::State& state, float turnedShare) {
    PainterDef def;
    def.spriteDir =
        std::filesystem::path(TAPWALK_DEFAULT_CONTENT_DIR).parent_path() / "tests/fixtures/sprites";
    std::string error;
    auto painter = Painter::CreateOffscreen(1080, 1920, def, error);
    if (!painter) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<Item> items = Scatter(200, turnedShare);
    auto frame = [&] {
        painter->BeginFrame({0.37f, 0.78f, 0.97f, 1});
        for (const Item& it : items) painter->DrawSprite(it.sprite, it.xf, it.draw);
        painter->EndFrame();
    };
    frame();  // rasterise every sprite and size once, as the first frame of a level does
    const int rasterised = painter->SpriteRasterisations();
    for (auto _ : state) frame();
    if (painter->SpriteRasterisations() != rasterised) state.SkipWithError("sprites were rasterised again");
    state.counters["drawCalls"] = painter->LastFrameStats().drawCalls;
    state.counters["rasters"] = rasterised;
}

void BM_Frame200Sprites(benchmark::State& state) {
    DrawFrames(state, 0.3f);
}
void BM_Frame200SpritesAllTurned(benchmark::State& state) {
    DrawFrames(state, 1.0f);
}
BENCHMARK(BM_Frame200Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame200SpritesAllTurned)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
