// The game in the browser: the page's canvas is the window, and the browser calls each frame.
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>

#include "app/AppOptions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Background.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/input/WindowEvents.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/KeyValueStore.h"

namespace tw::app {
namespace {

// Where the save store lives in the page's file system.
constexpr const char* kSaveDir = "/save";

// Everything the frames share. It lives on the heap: main returns to the browser before the first
// frame runs.
struct WebGame {
    KeyValueStore store;
    std::unique_ptr<Engine> engine;
    double lastFrameMs = 0;
    bool firstFrame = true;
};

void RunFrame(void* arg) {
    auto& game = *static_cast<WebGame*>(arg);
    const double now = emscripten_get_now();
    // The first frame has no previous one; a tab coming back from the background would otherwise
    // step the world by the whole time it was away.
    const float dt = game.firstFrame ? 1.0f / 60.0f : static_cast<float>(std::min(now - game.lastFrameMs, 100.0) / 1000.0);
    game.firstFrame = false;
    game.lastFrameMs = now;
    WindowEvents::Pump();
    game.engine->Frame(std::max(dt, 0.0f));
}

int Start() {
    // The page has no threads: background work runs on the frame loop. Before any engine object.
    Background::SetSingleThreaded(true);
    AppOptions options;
    options.dataDir = kSaveDir;
    if (!PrepareRun(options, RunClock::Real)) return 1;
    auto* game = new WebGame;  // the page's whole life; never freed
    game->store.Open(options.dataDir);
    KeyValueStore::SetCurrent(&game->store);
    game->engine = std::make_unique<Engine>();

    WindowDef window;  // the canvas; the page sizes it
    std::string error;
    auto painter = Painter::OpenWindow(window, PainterDef{}, error);
    if (!painter) {
        std::cerr << "error: cannot open the canvas: " << error << "\n";
        return 1;
    }
    WindowEvents::Reset();
    AudioEngine::Start(AudioEngine::Device::Sdl);
    const int outW = painter->Width(), outH = painter->Height();
    game->engine->System<RenderSystem>().SetPainter(std::move(painter));
    Screen::SetOutputSize(outW, outH,
                          WindowEvents::DisplayDpi() * static_cast<float>(outW) /
                              static_cast<float>(std::max(1, window.width)));

    const std::string scene = StartScene("");
    if (scene.empty() || !SceneManager::LoadSceneNow(scene)) {
        std::cerr << "error: cannot start scene \"" << scene << "\"\n";
        return 1;
    }
    Log::Info("Canvas open on scene \"" + scene + "\" (" + std::to_string(outW) + " x " + std::to_string(outH) +
              " pixels)");
    // 0: at the browser's own frame rate; true: main ends here and the browser runs the frames.
    emscripten_set_main_loop_arg(RunFrame, game, 0, true);
    return 0;
}

}  // namespace
}  // namespace tw::app

int main() { return tw::app::Start(); }
