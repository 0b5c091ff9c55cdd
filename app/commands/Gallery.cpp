// tapwalk gallery [--levels A-B] [--frames K] [--out DIR]: every level drawn off-screen at its start
// and after its winning replay, each picture in a process of its own, several at a time, and one
// contact sheet of them all.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ChildJobs.h"
#include "app/LevelReplays.h"
#include "app/LevelSession.h"
#include "app/commands/Commands.h"
#include "engine/core/Content.h"
#include "engine/input/Replay.h"
#include "engine/render/ContactSheet.h"
#include "engine/render/Painter.h"
#include "game/mechanisms/LevelRun.h"

namespace tw::app {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;  // the reference screen

struct GalleryOptions {
    std::string levels;
    int frames = 150;
    std::string out = "gallery";
    int jobs = 0;
};

// One picture to take: a level after some frames of no input, or near the end of its winning replay.
struct Shot {
    int level = 0;
    std::optional<std::filesystem::path> replay;  // set for the picture at the end of the winning replay
    std::filesystem::path file;
    int frames = 0;  // frames run; the last one is the picture
};

// Reads what a child said: its first line, and the lines after it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The child's report: "ok", then how the level ended and the frames it ran; or "error", then why.
// Without a picture file the level only runs, to learn how long the replay takes to end it.
std::string RunShot(const Shot& shot) {
    Replay replay;
    std::string error;
    if (shot.replay && !Replay::Load(*shot.replay, replay, error)) return "error\n" + error;
    FreshDataFolder data;
    LevelSession session(data.path());
    if (!session.Open(shot.level, error)) return "error\n" + error;
    if (shot.file.empty()) {
        const LevelRun::Played played = LevelRun::Play(replay);
        return std::string("ok\n") + LevelRun::Name(played.outcome) + "\n" + std::to_string(played.frames);
    }
    // Drawing a frame in software costs far more than running it, so only the picture's frame is drawn.
    LevelRun::Played played = LevelRun::Play(replay, shot.frames - 1);
    if (!session.DrawOffscreen(kWidth, kHeight, error)) return "error\n" + error;
    session.engine().RunFrames(1, 1.0f / 60.0f);
    played.outcome = LevelRun::Current();
    if (!session.painter()->SavePng(shot.file, error)) return "error\n" + error;
    return std::string("ok\n") + LevelRun::Name(played.outcome) + "\n" + std::to_string(shot.frames);
}

// The caption of a shot, and whether it is bad news.
std::pair<std::string, bool> Caption(const Shot& shot, const JobReport& report) {
    if (!report.finished) return {"failed: " + report.failure, true};
    const std::vector<std::string> lines = Lines(report.output);
    if (lines.size() < 3 || lines[0] != "ok") return {"error: " + (lines.size() > 1 ? lines[1] : report.output), true};
    if (!shot.replay) return {"start, frame " + lines[2], false};
    if (lines[1] == "win") return {"won at frame " + lines[2], false};
    return {"NOT WON: " + lines[1] + " at " + lines[2], true};
}

int Gallery(const AppOptions& app, const GalleryOptions& o) {
    int first = 0, last = 0;
    if (!ReadLevelRange(o.levels, first, last)) return 2;
    if (!PrepareRun(app)) return 1;
    const std::filesystem::path out(o.out);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (!std::filesystem::is_directory(out, ec)) {
        std::cerr << "error: --out: cannot make the folder " << out.string() << "\n";
        return 1;
    }
    const std::vector<LevelReplay> replays = FindLevelReplays(Content::Path("replays"), first, last);

    // Two shots a level: its start, then (when it has one) the end of its winning replay.
    std::vector<Shot> shots;
    std::vector<SheetCell> cells;
    for (int level = first; level <= last; ++level) {
        const std::string name = "level-" + std::to_string(level);
        shots.push_back({level, std::nullopt, out / (name + "-start.png"), o.frames});
        const LevelReplay* win = nullptr;
        for (const LevelReplay& r : replays)
            if (r.level == level && r.expect == "win" && !win) win = &r;
        if (win) shots.push_back({level, win->file, out / (name + "-end.png"), 0});
        cells.push_back({"Level " + std::to_string(level), {}, false});
    }
    // The replays run once undrawn to learn the frame each ends its level on; the same input gives
    // the same run, so the second time only that frame is drawn.
    std::vector<size_t> ends;
    for (size_t i = 0; i < shots.size(); ++i)
        if (shots[i].replay) ends.push_back(i);
    const int workers = WorkerCount(o.jobs);
    const std::vector<JobReport> lengths = RunInChildren(static_cast<int>(ends.size()), workers, [&](int job) {
        Shot probe = shots[ends[job]];
        probe.file.clear();
        return RunShot(probe);
    });
    for (size_t j = 0; j < ends.size(); ++j) {
        const std::vector<std::string> lines = Lines(lengths[j].output);
        shots[ends[j]].frames = lengths[j].finished && lines.size() >= 3 && lines[0] == "ok" ? std::stoi(lines[2]) : 1;
    }
    const std::vector<JobReport> reports = RunInChildren(static_cast<int>(shots.size()), workers,
                                                         [&](int job) { return RunShot(shots[job]); });

    int problems = 0;
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        auto [caption, bad] = Caption(shot, reports[i]);
        SheetCell& cell = cells[static_cast<size_t>(shot.level - first)];
        cell.pictures.push_back({bad && !reports[i].finished ? std::filesystem::path() : shot.file, caption, bad});
        if (bad) {
            cell.warning = true;
            ++problems;
            std::cerr << "level " << shot.level << ": " << caption << "\n";
        }
    }
    for (SheetCell& cell : cells)
        if (cell.pictures.size() < 2) cell.pictures.push_back({{}, "no winning replay", false});

    const std::filesystem::path sheet = out / "contact-sheet.png";
    std::string error;
    if (!WriteContactSheet(cells, SheetLayout{}, sheet, error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << shots.size() << " pictures of " << cells.size() << " levels and " << sheet.string()
              << (problems ? " (" + std::to_string(problems) + " with problems, in red)" : "") << "\n";
    return problems == 0 ? 0 : 1;
}

}  // namespace

Runner AddGalleryCommand(CLI::App& app, const AppOptions& options) {
    auto o = std::make_shared<GalleryOptions>();
    auto* sub = app.add_subcommand(
        "gallery", "Draw every level at its start and after its winning replay, and one contact sheet of them");
    sub->add_option("--levels", o->levels, "Levels to draw, A-B or N (default: every level)");
    sub->add_option("--frames", o->frames, "Frames each level runs without input before its start picture")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    sub->add_option("--out", o->out, "Folder for the pictures and contact-sheet.png")->capture_default_str();
    sub->add_option("--jobs", o->jobs, "Levels drawn at once (default: one per core)")->check(CLI::PositiveNumber);
    return [&options, o]() { return Gallery(options, *o); };
}

}  // namespace tw::app
