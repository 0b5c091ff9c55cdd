// tapwalk verify [--levels A-B]: every replay of every level, and a run with no input that must not
// win, each from a fresh save in a process of its own, several at a time; a table of how each ended.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ChildJobs.h"
#include "app/LevelReplays.h"
#include "app/LevelSession.h"
#include "app/commands/Commands.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/input/Replay.h"
#include "game/mechanisms/LevelRun.h"

namespace tw::app {
namespace {

// Nobody touching the screen for this long must not win a level (longer when its replays are).
constexpr int kIdleFrames = 1500;

struct VerifyOptions {
    std::string levels;
    std::string replays;  // empty: the content's replays/
    int jobs = 0;
};

// One row of the table: a replay of a level, or the run with no input (file empty).
struct Run {
    int level = 0;
    std::filesystem::path file;
    std::string expect;  // "win", "lose", "not win"; empty: the name says neither
    int idleFrames = 0;
};

struct Result {
    std::string got = "-";
    std::string frames = "-";
    std::string detail;
    bool passed = false;
};

// What a child sends back: how the level ended, the frames it ran, then why, if it has to say.
std::string PlayRun(const Run& run) {
    Replay replay;
    std::string error;
    if (run.file.empty()) {
        replay.frames = run.idleFrames;
    } else if (!Replay::Load(run.file, replay, error)) {
        return "error\n-\n" + error;
    }
    LogCapture log;
    FreshDataFolder data;
    LevelSession session(data.path());
    if (!session.Open(run.level, error)) return "error\n-\n" + error;
    const LevelRun::Played played = LevelRun::Play(replay);
    std::string report = std::string(LevelRun::Name(played.outcome)) + "\n" + std::to_string(played.frames) +
                         "\n" + LevelRun::HeroSummary();
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Error) report += "\n" + line.text;
    return report;
}

Result Judge(const Run& run, const JobReport& report) {
    Result r;
    if (!report.finished) {
        r.got = "error";
        r.detail = report.failure + (report.output.empty() ? "" : ": " + report.output);
        return r;
    }
    std::istringstream in(report.output);
    std::getline(in, r.got);
    std::getline(in, r.frames);
    std::string line;
    while (std::getline(in, line)) r.detail += (r.detail.empty() ? "" : "; ") + line;
    if (r.got == "error") return r;
    r.passed = run.expect == "not win" ? r.got != "win" : r.got == run.expect;
    if (!r.passed) r.detail = "expected " + run.expect + ", got " + r.got + " after " + r.frames + " frames; " + r.detail;
    return r;
}

std::string Cell(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text + "  ";
}

int Verify(const AppOptions& app, const VerifyOptions& o) {
    int first = 0, last = 0;
    if (!ReadLevelRange(o.levels, first, last)) return 2;
    if (!PrepareRun(app)) return 1;
    const std::filesystem::path folder = o.replays.empty() ? Content::Path("replays") : std::filesystem::path(o.replays);
    const std::vector<LevelReplay> replays = FindLevelReplays(folder, first, last);

    // Rows in level order: the level's replays, then its run with no input.
    std::vector<Run> runs;
    std::vector<int> withoutReplays;
    for (int level = first; level <= last; ++level) {
        int longest = kIdleFrames;
        bool any = false;
        for (const LevelReplay& r : replays) {
            if (r.level != level) continue;
            any = true;
            runs.push_back({level, r.file, r.expect, 0});
            Replay replay;
            std::string error;
            if (Replay::Load(r.file, replay, error)) longest = std::max(longest, replay.length());
        }
        if (!any) withoutReplays.push_back(level);
        runs.push_back({level, {}, "not win", longest});
    }

    // A name that says neither win nor lose is not run: nobody knows what it should show.
    std::vector<int> jobs;
    for (size_t i = 0; i < runs.size(); ++i)
        if (!runs[i].expect.empty()) jobs.push_back(static_cast<int>(i));
    const std::vector<JobReport> reports = RunInChildren(
        static_cast<int>(jobs.size()), WorkerCount(o.jobs), [&](int job) { return PlayRun(runs[jobs[job]]); });
    std::vector<Result> results(runs.size());
    for (size_t j = 0; j < jobs.size(); ++j) results[jobs[j]] = Judge(runs[jobs[j]], reports[j]);
    for (size_t i = 0; i < runs.size(); ++i)
        if (runs[i].expect.empty())
            results[i].detail = "the name says neither win nor lose (level<N>_win... or level<N>_lose...)";

    int passed = 0, failed = 0;
    std::cout << Cell("level", 5) << Cell("replay", 28) << Cell("expected", 8) << Cell("got", 13)
              << Cell("frames", 6) << "result\n";
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        const Result& r = results[i];
        const bool noReplays = run.file.empty() && std::binary_search(withoutReplays.begin(),
                                                                       withoutReplays.end(), run.level);
        if (noReplays)
            std::cout << Cell(std::to_string(run.level), 5) << Cell("(no replays)", 28) << Cell("-", 8)
                      << Cell("-", 13) << Cell("-", 6) << "none yet\n";
        (r.passed ? passed : failed)++;
        std::cout << Cell(std::to_string(run.level), 5)
                  << Cell(run.file.empty() ? "(no input)" : run.file.filename().string(), 28)
                  << Cell(run.expect.empty() ? "?" : run.expect, 8) << Cell(r.got, 13) << Cell(r.frames, 6)
                  << (r.passed ? "ok" : "FAILED") << "\n";
    }
    if (failed > 0) {
        std::cout << "\nfailures:\n";
        for (size_t i = 0; i < runs.size(); ++i)
            if (!results[i].passed)
                std::cout << "  level " << runs[i].level << " "
                          << (runs[i].file.empty() ? "(no input)" : runs[i].file.filename().string()) << ": "
                          << results[i].detail << "\n";
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace

Runner AddVerifyCommand(CLI::App& app, const AppOptions& options) {
    auto o = std::make_shared<VerifyOptions>();
    auto* sub = app.add_subcommand(
        "verify", "Play every replay of every level, and no input at all, each from a fresh save, in parallel");
    sub->add_option("--levels", o->levels, "Levels to verify, A-B or N (default: every level)");
    sub->add_option("--replays", o->replays, "Folder of the replays (default: the content's replays/)")
        ->check(CLI::ExistingDirectory);
    sub->add_option("--jobs", o->jobs, "Levels played at once (default: one per core)")
        ->check(CLI::PositiveNumber);
    return [&options, o]() { return Verify(options, *o); };
}

}  // namespace tw::app
