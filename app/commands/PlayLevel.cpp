// tapwalk play --level N --replay FILE --expect win|lose: plays a recorded input on a level opened as
// the map opens it and checks how the level ends.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/commands/Commands.h"
#include "engine/core/Engine.h"
#include "engine/input/Replay.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/mechanisms/LevelRun.h"

namespace tw::app {

Runner AddPlayLevelCommand(CLI::App& app, const AppOptions& options);

namespace {

struct PlayLevelOptions {
    int level = 0;
    std::string replay;
    std::string expect;
    std::string picture;    // a PNG of one frame, for looking at the level
    int pictureFrame = -1;  // -1: the last frame
};

int PlayLevel(const AppOptions& app, const PlayLevelOptions& o) {
    if (!PrepareRun(app)) return 1;
    Replay replay;
    std::string error;
    if (!Replay::Load(o.replay, replay, error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    const LevelRun::Outcome want = o.expect == "win" ? LevelRun::Outcome::Win : LevelRun::Outcome::Lose;
    KeyValueStore store;
    if (!app.dataDir.empty()) store.Open(app.dataDir);
    KeyValueStore::SetCurrent(&store);
    int result = 0;
    {
        Engine engine;
        Painter* painter = nullptr;
        if (!o.picture.empty()) {
            auto offscreen =
                Painter::CreateOffscreen(replay.screenWidth, replay.screenHeight, PainterDef{}, error);
            if (!offscreen) {
                std::cerr << "error: cannot draw off-screen: " << error << "\n";
                KeyValueStore::SetCurrent(nullptr);
                return 1;
            }
            painter = offscreen.get();
            engine.System<RenderSystem>().SetPainter(std::move(offscreen));
        }
        const std::string where = "level " + std::to_string(o.level) + " (" + o.replay + ")";
        if (!LevelRun::Start(o.level, error)) {
            std::cerr << "error: " << where << ": " << error << "\n";
            result = 1;
        } else {
            engine.System<ReplayPlayer>().Play(replay);
            const int frames = std::max(1, replay.length());
            LevelRun::Outcome got = LevelRun::Outcome::Running;
            int frame = 0;
            for (; frame < frames && got == LevelRun::Outcome::Running; ++frame) {
                engine.RunFrames(1, 1.0f / 60.0f);
                got = LevelRun::Current();
                if (painter && frame == o.pictureFrame && !painter->SavePng(o.picture, error))
                    std::cerr << "error: " << error << "\n";
            }
            if (painter && o.pictureFrame < 0 && !painter->SavePng(o.picture, error))
                std::cerr << "error: " << error << "\n";
            if (got == want) {
                std::cout << where << ": " << LevelRun::Name(got) << " at frame " << frame
                          << ", as expected\n";
            } else {
                std::cerr << "error: " << where << ": expected " << o.expect << ", got "
                          << LevelRun::Name(got)
                          << (got == LevelRun::Outcome::Running ? " after " : " at frame ") << frame
                          << (got == LevelRun::Outcome::Running ? " frames" : "") << "; "
                          << LevelRun::HeroSummary() << "\n";
                result = 1;
            }
        }
    }
    KeyValueStore::SetCurrent(nullptr);
    return result;
}

}  // namespace

Runner AddPlayLevelCommand(CLI::App& app, const AppOptions& options) {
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
