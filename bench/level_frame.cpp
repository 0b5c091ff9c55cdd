// Cost of drawing a level with its interface: each hand-made level is opened as the map opens it on
// an off-screen 1080 × 1920 output, played for two seconds, and then one frame is drawn per
// iteration (world and interface, no simulation). Draw calls and triangles of that frame are shown.
#include <benchmark/benchmark.h>

#include "bench/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "game/mechanisms/LevelRun.h"

namespace tw {
namespace {

void BM_LevelFrame(benchmark::State& state) {
    bench::GameSetup game;
    if (!game.ok()) return state.SkipWithError(game.error().c_str());
    std::string error;
    {
        Engine engine;
        auto painter = Painter::CreateOffscreen(1080, 1920, PainterDef{}, error);
        if (!painter) return state.SkipWithError(error.c_str());
        Painter& p = *painter;
        auto& render = engine.System<RenderSystem>();
        render.SetPainter(std::move(painter));
        if (!LevelRun::Start(static_cast<int>(state.range(0)), error)) return state.SkipWithError(error.c_str());
        engine.RunFrames(120, 1.0f / 60);
        const int rasters = p.SpriteRasterisations();
        for (auto _ : state) render.DrawFrame();
        state.counters["draw calls"] = p.LastFrameStats().drawCalls;
        state.counters["triangles"] = p.LastFrameStats().triangles;
        state.counters["new rasters"] = p.SpriteRasterisations() - rasters;
    }
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
