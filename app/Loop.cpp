#include "app/Loop.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Replay.h"
#include "engine/input/Screen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/WindowEvents.h"
#include "engine/render/Painter.h"
#include "engine/reload/HotReload.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/mechanisms/LevelRun.h"

namespace tw::app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr int kHeadlessDefaultFrames = 600;

// The save store for the run; the game finds it as the current store.
class StoreScope {
public:
    explicit StoreScope(const std::string& dataDir) {
        if (!dataDir.empty()) store_.Open(dataDir);
        KeyValueStore::SetCurrent(&store_);
    }
    ~StoreScope() { KeyValueStore::SetCurrent(nullptr); }

private:
    KeyValueStore store_;
};

bool LoadReplay(const RunOptions& run, Replay& replay) {
    if (run.replayFile.empty()) return true;
    std::string error;
    if (!Replay::Load(run.replayFile, replay, error)) {
        std::cerr << "error: " << error << "\n";
        return false;
    }
    return true;
}

bool LoadStart(const std::string& scene) {
    if (scene.empty()) return false;
    if (!SceneManager::LoadSceneNow(scene)) {
        std::cerr << "error: cannot start scene \"" << scene << "\"\n";
        return false;
    }
    return true;
}

}  // namespace

int RunHeadless(const AppOptions& app, const RunOptions& run) {
    if (!run.recordFile.empty()) {
        std::cerr << "error: --record needs the window; leave out --headless\n";
        return 2;
    }
    if (run.watch) {
        std::cerr << "error: --watch needs the window; leave out --headless\n";
        return 2;
    }
    if (!PrepareRun(app)) return 1;
    Replay replay;
    if (!LoadReplay(run, replay)) return 1;
    StoreScope store(app.dataDir);
    Engine engine;
    const std::string scene = StartScene(!run.scene.empty() ? run.scene : replay.scene);
    if (!LoadStart(scene)) return 1;
    int frames = run.frames > 0 ? run.frames : kHeadlessDefaultFrames;
    if (!run.replayFile.empty()) {
        if (run.frames <= 0) frames = std::max(1, replay.length());
        engine.System<ReplayPlayer>().Play(replay);
    }
    engine.RunFrames(frames, kHeadlessFrame);
    return 0;
}

int RunWindow(const AppOptions& app, const RunOptions& run) {
    if (!PrepareRun(app, run.replayFile.empty() ? RunClock::Real : RunClock::Frames)) return 1;
    Replay replay;
    if (!LoadReplay(run, replay)) return 1;
    StoreScope store(app.dataDir);
    Engine engine;

    WindowDef window;
    window.width = run.windowWidth;
    window.height = run.windowHeight;
    std::string error;
    auto painter = Painter::OpenWindow(window, PainterDef{}, error);
    if (!painter) {
        std::cerr << "error: cannot open the window: " << error << "\n"
                  << "(use --headless, or the screenshot command, where there is no display)\n";
        return 1;
    }
    WindowEvents::Reset();
    // Before the first scene, so that every file it reads is watched.
    HotReload reload(run.watch);
    SceneManager::SetBackgroundLoads(run.replayFile.empty());  // a replay needs the same frames every time
    AudioEngine::Start(AudioEngine::Device::Sdl);  // falls back to the silent device by itself
    const int outW = painter->Width(), outH = painter->Height();
    auto& render = engine.System<RenderSystem>();
    render.SetPainter(std::move(painter));
    // The scene's first Awake may already fit its camera to the screen.
    Screen::SetOutputSize(outW, outH,
                          WindowEvents::DisplayDpi() * static_cast<float>(outW) /
                              static_cast<float>(std::max(1, run.windowWidth)));

    const std::string scene = StartScene(!run.scene.empty() ? run.scene : replay.scene);
    if (!LoadStart(scene)) return 1;
    Log::Info("Window open on scene \"" + scene + "\" (" + std::to_string(outW) + " x " +
              std::to_string(outH) + " pixels)");
    // The input being played or recorded starts again with a reloaded scene.
    reload.onReloaded = [&](const std::string& reloaded) {
        LevelRun::CloseScreens();  // a win or lose popup of the old run would cover the new one
        if (!run.replayFile.empty()) engine.System<ReplayPlayer>().Play(replay);
        if (!run.recordFile.empty()) engine.System<ReplayRecorder>().Start(reloaded);
    };
    reload.onReloaded(scene);
    if (run.watch) Log::Info("Watching the content: an edit of a file the scene uses reloads it; R reloads by hand");

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; run.frames <= 0 || frame < run.frames; ++frame) {
        const auto start = Clock::now();
        const WindowEvents::Result events = WindowEvents::Pump();
        if (events.quit) break;
        if (events.reload) reload.Reload();
        reload.Tick();
        const float dt = frame == 0 ? 1.0f / 60.0f : std::chrono::duration<float>(start - last).count();
        last = start;
        engine.Frame(std::max(dt, 0.0f));
        // Vertical sync is off, so the frame cap keeps the game from spinning a core.
        const int fps = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
        std::this_thread::sleep_until(
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
    }
    Replay recorded;
    if (!run.recordFile.empty()) recorded = engine.System<ReplayRecorder>().Finish();
    // Closing the window (or the last of --frames) leaves the game as going to the background does:
    // one last frame routes the pause, which saves and counts the play time.
    WindowEvents::PauseForQuit();
    engine.Frame(0);

    if (!run.recordFile.empty()) {
        if (!recorded.Save(run.recordFile, error)) {
            std::cerr << "error: " << error << "\n";
            return 1;
        }
        std::cout << "recorded " << recorded.events.size() << " input events over " << recorded.length()
                  << " frames to " << run.recordFile << "\n";
    }
    return 0;
}

}  // namespace tw::app
