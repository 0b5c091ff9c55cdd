// The game in the browser: the page's canvas is the window, and the browser calls each frame.
//   index.html                                    the game as a player starts it
//   index.html?level=N                            straight into level N, as the map opens it
//   index.html?level=N&replay=replays/F.json      that, playing the replay (a file inside the content)
//                                                 at exactly 1/60 s a frame, then reporting how it ended
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/LevelSession.h"
#include "app/web/WebPage.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Background.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Replay.h"
#include "engine/input/Screen.h"
#include "engine/input/WindowEvents.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/mechanisms/LevelRun.h"

namespace tw::app {
namespace {

// Where the save store lives in the page's file system (IndexedDB behind it, see pre.js).
constexpr const char* kSaveDir = "/save";
constexpr float kReplayFrame = 1.0f / 60.0f;
// CSS pixels per inch; the device pixel ratio makes them real pixels.
constexpr float kCssDpi = 96.0f;

// What the address asked for.
struct PageArgs {
    int level = -1;      // below 0: the game as a player starts it
    std::string replay;  // inside the content folder; empty: the player plays the level
};

// A level's replay: its place inside the content folder, no way out of it.
bool SafeContentPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// --level N --replay FILE, as pre.js passes the address's parameters. False with the fault.
bool ReadArgs(int argc, char** argv, PageArgs& args, std::string& error) {
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            error = "the address's parameter " + name.substr(2) + " has no value";
            return false;
        }
        const std::string value = argv[i + 1];
        if (name == "--level") {
            const bool digits = !value.empty() && value.size() < 4 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            if (!digits) {
                error = "level=" + value + " in the address: expected a level number";
                return false;
            }
            args.level = std::stoi(value);
        } else if (name == "--replay") {
            if (!SafeContentPath(value)) {
                error = "replay=" + value + " in the address: expected a file inside the content folder, "
                        "such as replays/level0_win.json";
                return false;
            }
            args.replay = value;
        } else {
            error = "unknown parameter " + name;
            return false;
        }
    }
    if (!args.replay.empty() && args.level < 0) {
        error = "replay=" + args.replay + " in the address needs level=N too";
        return false;
    }
    return true;
}

// Everything the frames share. It lives on the heap: main returns to the browser before the first
// frame runs.
struct WebGame {
    PageArgs args;
    std::optional<LevelSession> session;
    Painter* painter = nullptr;  // owned by the render system
    Replay replay;
    std::optional<LevelRun::Playback> playback;
    bool reported = false;
    bool started = false;
    bool saveDue = false;  // the store wrote its file: copy it to the browser's storage
    double lastFrameMs = 0;

    Engine& engine() { return session->engine(); }
};

// The screen in real pixels, and their density from the page's pixel ratio.
void TellScreen(const Painter& painter) {
    Screen::SetOutputSize(painter.Width(), painter.Height(), kCssDpi * static_cast<float>(web::DevicePixelRatio()));
}

void SyncSaveIfDue(WebGame& game) {
    if (!game.saveDue) return;
    game.saveDue = false;
    web::RequestSaveSync();
}

// The first frame of a level run: the level opened as the map opens it (that runs frames of its
// own), then its replay, whose frame 0 is the next frame.
void StartLevel(WebGame& game) {
    std::string error;
    if (!game.session->Open(game.args.level, error)) {
        web::ReportError("level " + std::to_string(game.args.level) + ": " + error);
        return;
    }
    if (!game.args.replay.empty()) game.playback.emplace(game.replay);
}

void StepReplay(WebGame& game) {
    // A replay keeps to its own clock, whatever the browser's frame rate.
    game.playback->Step();
    if (!game.playback->Over()) return;
    const LevelRun::Played& played = game.playback->played();
    const std::string outcome =
        played.outcome == LevelRun::Outcome::Running ? "running" : LevelRun::Name(played.outcome);
    web::ReportReplay("level " + std::to_string(game.args.level) + " (" + game.args.replay + ")", outcome,
                      played.frames);
    game.reported = true;
}

void RunFrame(void* arg) {
    auto& game = *static_cast<WebGame*>(arg);
    const double now = emscripten_get_now();
    const WindowEvents::Result events = WindowEvents::Pump();
    if (events.resized) TellScreen(*game.painter);
    if (!game.started) {
        game.started = true;
        if (game.args.level >= 0)
            StartLevel(game);
        else
            game.engine().Frame(1.0f / 60.0f);
        web::ReportFirstFrame();
    } else if (game.playback && !game.reported) {
        StepReplay(game);
    } else if (game.playback) {
        game.engine().Frame(kReplayFrame);  // the popup that ended the replay stays on screen
    } else {
        // A tab coming back from the background would otherwise step the world by the whole time it
        // was away.
        game.engine().Frame(static_cast<float>(std::clamp(now - game.lastFrameMs, 0.0, 100.0) / 1000.0));
    }
    game.lastFrameMs = now;
    SyncSaveIfDue(game);
}

// Another tab or the phone's home screen pauses and saves at once, as going to the background
// does: the browser runs no frames for a hidden page, so one frame routes the pause now.
void PageVisibilityChanged(WebGame& game, bool hidden) {
    WindowEvents::SetPageHidden(hidden);
    if (hidden && game.started) {
        game.engine().Frame(0);
        SyncSaveIfDue(game);
    }
    game.lastFrameMs = emscripten_get_now();
}

int Start(int argc, char** argv) {
    // A page without threads: the engine's background work runs on the frame loop.
    Background::SetSingleThreaded(true);
    auto* game = new WebGame;  // the page's whole life; never freed
    std::string error;
    if (!ReadArgs(argc, argv, game->args, error)) {
        web::ReportError(error);
        game->args = {};  // the game starts as a player starts it
    }
    if (!game->args.replay.empty() && !Replay::Load(Content::Path(game->args.replay), game->replay, error)) {
        web::ReportError("level " + std::to_string(game->args.level) + " (" + game->args.replay + "): " + error);
        game->args = {};
    }
    const bool replaying = !game->args.replay.empty();

    AppOptions options;
    options.dataDir = kSaveDir;
    // A replay runs on the frames' clock, as `tapwalk play` does, so that it ends the same way.
    if (!PrepareRun(options, replaying ? RunClock::Frames : RunClock::Real)) return 1;
    game->session.emplace(options.dataDir);
    KeyValueStore::Current().SetSavedListener([game] { game->saveDue = true; });

    // The replay's pointer positions are screen pixels of the screen it was recorded on.
    if (replaying) web::FitCanvas(game->replay.screenWidth, game->replay.screenHeight);
    WindowDef window;  // the canvas: the page sizes it, the drawing buffer follows at the pixel ratio
    window.highDpi = true;
    auto painter = Painter::OpenWindow(window, PainterDef{}, error);
    if (!painter) {
        std::cerr << "error: cannot open the canvas: " << error << "\n";
        return 1;
    }
    WindowEvents::Reset();
    // A loading screen that keeps moving; a replay needs the same frames every time.
    SceneManager::SetBackgroundLoads(!replaying);
    // The browser starts the sound at the first tap (SDL resumes its audio context then).
    AudioEngine::Start(AudioEngine::Device::Sdl);
    game->painter = painter.get();
    game->engine().System<RenderSystem>().SetPainter(std::move(painter));
    TellScreen(*game->painter);
    web::OnVisibilityChange([game](bool hidden) { PageVisibilityChanged(*game, hidden); });

    if (game->args.level < 0) {
        const std::string scene = StartScene("");
        if (scene.empty() || !SceneManager::LoadSceneNow(scene)) {
            std::cerr << "error: cannot start scene \"" << scene << "\"\n";
            return 1;
        }
    }
    Log::Info("Canvas open (" + std::to_string(game->painter->Width()) + " x " +
              std::to_string(game->painter->Height()) + " pixels)");
    game->lastFrameMs = emscripten_get_now();
    // 0: at the browser's own frame rate; true: main ends here and the browser runs the frames.
    emscripten_set_main_loop_arg(RunFrame, game, 0, true);
    return 0;
}

}  // namespace
}  // namespace tw::app

int main(int argc, char** argv) { return tw::app::Start(argc, argv); }
