/*
 * Puts the options of a normal run on the program itself rather than on a subcommand, and returns
 * a runner that checks the window size and then starts either the headless or the windowed loop.
 */
#include <CLI/CLI.hpp>

#include <memory>

#include "app/Loop.h"
#include "app/commands/Commands.h"

namespace tw::app {

Runner AddPlayOptions(CLI::App& app, const AppOptions& options) {
    // CLI11 writes into these variables during parsing, after this function has returned. The
    // runner's copies of the shared pointers keep them alive until then.
    auto run = std::make_shared<RunOptions>();
    auto headless = std::make_shared<bool>(false);
    auto windowSize = std::make_shared<std::string>("540x960");
    app.add_flag("--headless", *headless, "Run without a window at exactly 1/60 s per frame");
    app.add_option("--frames", run->frames,
                   "Frames to run (headless: default the replay's length, else 600; window: until closed)")
        ->check(CLI::PositiveNumber);
    app.add_option("--scene", run->scene, "Scene to start from instead of the first of the build list");
    app.add_option("--replay", run->replayFile, "Play back the input recorded in this file")
        ->check(CLI::ExistingFile);
    app.add_option("--record", run->recordFile, "Window only: write the input played to this file on exit");
    app.add_flag("--watch", run->watch,
                 "Window only: reload the scene when a file it uses changes on disk (R reloads by hand)");
    app.add_option("--window-size", *windowSize, "Window size in pixels, WIDTHxHEIGHT")
        ->capture_default_str();
    return [&options, run, headless, windowSize]() -> int {
        // The size is checked for a headless run too, so a malformed one ends either kind with
        // exit code 2.
        if (!ParseSize(*windowSize, run->windowWidth, run->windowHeight)) {
            std::cerr << "error: --window-size: expected WIDTHxHEIGHT such as 540x960, got \"" << *windowSize
                      << "\"\n";
            return 2;
        }
        return *headless ? RunHeadless(options, *run) : RunWindow(options, *run);
    };
}

}  // namespace tw::app
