/*
 * Runs a scene or a level off-screen for a number of frames and writes what is then on the painter
 * as a PNG. The options are checked first, then the store, the engine and the painter are set up,
 * and the scene is entered before the replay and the popup come in. From the moment the store is
 * made current, failures are collected in a result code instead of returning early, so that the
 * cleanup at the end is always reached.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <memory>

#include "app/commands/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Replay.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameConfig.h"
#include "game/mechanisms/LevelRun.h"
#include "game/services/RateManager.h"
#include "game/ui/ScreenActions.h"

namespace tw::app {
namespace {

struct ScreenshotOptions {
    std::string scene;
    // Below 0 means that no level was asked for; the option itself accepts only 0 to 999.
    int level = -1;
    int frames = 1;
    std::string size = "1080x1920";
    std::string out;
    std::string replay;
    std::string popup;
    int popupAfter = 1;
};

// Returns 2 for options that make no sense, found before anything is prepared, and 1 when
// preparing, loading, drawing or saving fails.
int TakeScreenshot(const AppOptions& app, const ScreenshotOptions& o) {
    int width = 0, height = 0;
    if (!ParseSize(o.size, width, height)) {
        std::cerr << "error: --size: expected WIDTHxHEIGHT such as 1080x1920, got \"" << o.size << "\"\n";
        return 2;
    }
    if (!o.scene.empty() && o.level >= 0) {
        std::cerr << "error: give --scene or --level, not both\n";
        return 2;
    }
    if (!PrepareRun(app)) return 1;
    Replay replay;
    std::string error;
    if (!o.replay.empty() && !Replay::Load(o.replay, replay, error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    // Declared outside the engine's block so that it outlives the engine. Without a data folder it
    // is made current without being opened.
    KeyValueStore store;
    if (!app.dataDir.empty()) store.Open(app.dataDir);
    KeyValueStore::SetCurrent(&store);
    int result = 0;
    {
        Engine engine;
        // Drawn off-screen by the software renderer: no display is needed.
        auto painter = Painter::CreateOffscreen(width, height, PainterDef{}, error);
        if (!painter) {
            std::cerr << "error: cannot draw off-screen: " << error << "\n";
            result = 1;
        } else {
            // The render system takes ownership on the next line; this plain pointer is kept for
            // saving the picture and is good only while the engine lives.
            Painter* p = painter.get();
            engine.System<RenderSystem>().SetPainter(std::move(painter));
            // A level is entered as the game enters it: start-up services, the save, the loading overlay.
            const std::string scene = o.level >= 0 ? GameConfig::LevelSceneName(o.level)
                                                   : StartScene(!o.scene.empty() ? o.scene : replay.scene);
            // The conditional covers the whole test: a level has to start through LevelRun,
            // anything else needs a scene name that is not empty and loads. With --level, neither
            // --scene nor the replay's own scene plays a part.
            if (o.level >= 0 ? !LevelRun::Start(o.level, error)
                             : scene.empty() || !SceneManager::LoadSceneNow(scene)) {
                // Only the level branch is given the error text to fill, so the colon is left out
                // when there is none.
                std::cerr << "error: cannot start scene \"" << scene << "\"" << (error.empty() ? "" : ": ")
                          << error << "\n";
                result = 1;
            } else {
                // Started once the scene is in place, so that the input begins with the frames
                // counted here.
                if (!o.replay.empty()) engine.System<ReplayPlayer>().Play(replay);
                int frames = o.frames;
                if (!o.popup.empty()) {
                    // The scene settles first (its own first screen opens), then the popup goes on top.
                    const int before = std::min(o.popupAfter, frames);
                    engine.RunFrames(before, 1.0f / 60.0f);
                    frames -= before;
                    // The rating popup is opened through its own manager; other names are looked
                    // up by type. Null from either means that it could not be shown.
                    const bool shown = o.popup == "RateManager"
                                           ? RateManager::ShowFromUiManager() != nullptr
                                           : ScreenActions::ShowPopupByName(o.popup) != nullptr;
                    if (!shown) {
                        std::cerr << "error: --popup: cannot show \"" << o.popup << "\" in scene \"" << scene
                                  << "\"\n";
                        result = 1;
                    }
                }
                // Skipped when the popup failed, and then no picture is written either.
                if (result == 0) engine.RunFrames(frames, 1.0f / 60.0f);
                if (result == 0 && !p->SavePng(o.out, error)) {
                    std::cerr << "error: " << error << "\n";
                    result = 1;
                } else if (result == 0) {
                    std::cout << "wrote " << o.out << " (" << width << " x " << height << ", scene \""
                              << scene << "\", " << o.frames << " frame" << (o.frames == 1 ? "" : "s")
                              << ")\n";
                }
            }
        }
    }
    // The current store is a pointer to a local variable, so it is cleared before that goes away,
    // and after the engine's block has closed.
    KeyValueStore::SetCurrent(nullptr);
    return result;
}

}  // namespace

Runner AddScreenshotCommand(CLI::App& app, const AppOptions& options) {
    // Held by the runner as well, as parsing writes to it later.
    auto o = std::make_shared<ScreenshotOptions>();
    auto* sub = app.add_subcommand("screenshot", "Run a scene off-screen and write its last frame as a PNG");
    sub->add_option("--scene", o->scene, "Scene to draw (default: the start scene)");
    sub->add_option("--level", o->level, "Level scene to draw (\"Level N\")")->check(CLI::Range(0, 999));
    sub->add_option("--frames", o->frames, "Frames to run at 1/60 s before the picture is taken")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    sub->add_option("--size", o->size, "Picture size in pixels, WIDTHxHEIGHT")->capture_default_str();
    sub->add_option("--out", o->out, "PNG file to write")->required();
    sub->add_option("--replay", o->replay, "Input to play while the frames run")->check(CLI::ExistingFile);
    sub->add_option("--popup", o->popup,
                    "Popup type to show over the scene (\"PanelWin\"; \"RateManager\" for the rating popup)");
    sub->add_option("--popup-after", o->popupAfter, "Frames the scene runs before the popup is shown")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    return [&options, o]() { return TakeScreenshot(options, *o); };
}

}  // namespace tw::app
