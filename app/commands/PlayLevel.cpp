// tapwalk play --level N --replay FILE --expect win|lose: plays a recorded input on a level opened as
// the map opens it and checks how the level ends.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/LevelSession.h"
#include "app/commands/Commands.h"
#include "engine/input/Replay.h"
#include "engine/render/Painter.h"
#include "game/mechanisms/LevelRun.h"

namespace tw::app {

Runner AddPlayLevelCommand(CLI::App& app, const AppOptions& options);

namespace {

// Filled by the parser; the starting values below are what an option left out amounts to.
struct PlayLevelOptions {
    int level = 0;
    std::string replay;
    std::string expect;
    // Empty means that no painter is asked for.
    std::string picture;    // a PNG of one frame, for looking at the level
    int pictureFrame = -1;  // -1: the last frame
};

// Returns 0 only when the level ends as expected; a replay that does not load, a level that does
// not open and a different ending all give 1. The replay is loaded first because its screen size
// is needed for the drawing surface.
int PlayLevel(const AppOptions& app, const PlayLevelOptions& o) {
    if (!PrepareRun(app)) return 1;
    Replay replay;
    std::string error;
    if (!Replay::Load(o.replay, replay, error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    const std::string where = "level " + std::to_string(o.level) + " (" + o.replay + ")";
    LevelSession session(app.dataDir);
    // The surface takes the size of the screen the replay was recorded on, since its pointer
    // positions are pixels of that screen. It is set up before the level opens, and only when a
    // picture is wanted.
    if (!o.picture.empty() && !session.DrawOffscreen(replay.screenWidth, replay.screenHeight, error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    if (!session.Open(o.level, error)) {
        std::cerr << "error: " << where << ": " << error << "\n";
        return 1;
    }
    Painter* painter = session.painter();
    // A picture that cannot be written is reported but leaves the exit code alone, which tells
    // only how the level ended.
    auto savePicture = [&] {
        if (!painter->SavePng(o.picture, error)) std::cerr << "error: " << error << "\n";
    };
    // The callback gets the frame number as the replay plays, so with --picture-frame 30 the
    // picture is saved in the call for frame 30.
    const LevelRun::Played played = LevelRun::Play(replay, -1, [&](int frame) {
        if (painter && frame == o.pictureFrame) savePicture();
    });
    // Any negative frame number means the last frame: it matches nothing in the callback, and the
    // picture is taken once the run is over.
    if (painter && o.pictureFrame < 0) savePicture();
    const LevelRun::Outcome got = played.outcome;
    if (LevelRun::Name(got) == o.expect) {
        std::cout << where << ": " << LevelRun::Name(got) << " at frame " << played.frames << ", as expected\n";
        return 0;
    }
    // A level that has not ended has no deciding frame, so the message reads "after 600 frames"
    // instead of "at frame 412".
    const bool running = got == LevelRun::Outcome::Running;
    std::cerr << "error: " << where << ": expected " << o.expect << ", got " << LevelRun::Name(got)
              << (running ? " after " : " at frame ") << played.frames << (running ? " frames" : "") << "; "
              << LevelRun::HeroSummary() << "\n";
    return 1;
}

}  // namespace

Runner AddPlayLevelCommand(CLI::App& app, const AppOptions& options) {
    // Shared with the runner, because the parser fills it after this function has returned.
    auto o = std::make_shared<PlayLevelOptions>();
    auto* sub =
        app.add_subcommand("play", "Play a replay on a level and check that the level is won or lost");
    sub->add_option("--level", o->level, "Level to open, as the map opens it")
        ->required()
        ->check(CLI::Range(0, 99));
    sub->add_option("--replay", o->replay, "Input to play; frame 0 is the level's first frame")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("--expect", o->expect, "How the level must end: win or lose")
        ->required()
        ->check(CLI::IsMember({"win", "lose"}));
    sub->add_option("--picture", o->picture, "Also draw the run off-screen and write one frame to this PNG");
    sub->add_option("--picture-frame", o->pictureFrame, "Frame of the picture (default: the last)");
    return [&options, o]() { return PlayLevel(options, *o); };
}

}  // namespace tw::app
