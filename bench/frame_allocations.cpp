// Heap allocations of steady frames: each hand-made level is opened as the map opens it, the hero is
// set walking, and after a second to settle every allocation on the main thread is counted over up to
// 600 frames, while the level is still being played (its end opens popups, which is no steady frame).
// The counters show the frames counted, the total, the frames that allocated at all and the worst
// frame; a steady frame should allocate nothing, drawn or not. TAPWALK_ALLOC_TRACE=1 prints a stack
// for each one.
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "game/hero/HeroController.h"
#include "game/mechanisms/LevelRun.h"

namespace {

// Only the thread that runs the frames counts: the audio and synthesis threads allocate on their own.
thread_local bool g_counting = false;
std::atomic<long> g_allocations{0};
const bool g_trace = std::getenv("TAPWALK_ALLOC_TRACE") != nullptr;

void Trace() {
    void* frames[24];
    const int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);  // writes without allocating
    (void)!write(STDERR_FILENO, "--\n", 3);
}

void* Allocate(std::size_t size) {
    if (g_counting) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_trace) {
            g_counting = false;
            Trace();
            g_counting = true;
        }
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tw {
namespace {

constexpr int kSettleFrames = 60;
constexpr int kCountedFrames = 600;

// Range: the level, and 1 to also draw every frame off-screen (1080 x 1920) as a window would.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool drawn = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::GameSetup game;
        if (!game.ok()) return state.SkipWithError(game.error().c_str());
        std::string error;
        long total = 0, worst = 0, allocatingFrames = 0, counted = 0;
        {
            Engine engine;
            if (drawn) {
                auto painter = Painter::CreateOffscreen(1080, 1920, PainterDef{}, error);
                if (!painter) return state.SkipWithError(error.c_str());
                engine.System<RenderSystem>().SetPainter(std::move(painter));
            }
            if (!LevelRun::Start(level, error)) return state.SkipWithError(error.c_str());
            engine.RunFrames(120, 1.0f / 60);  // the level's opening
            if (!HeroController::Instance) return state.SkipWithError("the level has no hero");
            HeroController::Instance->AutoRun();
            engine.RunFrames(kSettleFrames, 1.0f / 60);
            state.ResumeTiming();
            for (; counted < kCountedFrames && LevelRun::Current() == LevelRun::Outcome::Running; ++counted) {
                g_allocations = 0;
                g_counting = true;
                engine.RunFrames(1, 1.0f / 60);
                g_counting = false;
                const long n = g_allocations.load();
                total += n;
                worst = std::max(worst, n);
                allocatingFrames += n > 0 ? 1 : 0;
            }
            state.PauseTiming();
            state.counters["allocations"] = static_cast<double>(total);
            state.counters["allocating frames"] = static_cast<double>(allocatingFrames);
            state.counters["worst frame"] = static_cast<double>(worst);
            state.counters["frames"] = static_cast<double>(counted);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SteadyFrameAllocations)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 1}})
    ->ArgsProduct({{15}, {0, 1}})  // the laser reshapes its beam every frame
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
