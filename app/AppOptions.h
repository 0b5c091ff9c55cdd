#pragma once
#include <filesystem>
#include <string>

namespace tw::app {

// Options every command takes.
struct AppOptions {
    std::string dataDir;     // the save store's folder
    std::string contentDir;  // empty: the built-in content folder
    unsigned seed = 1;       // of the game's random source
    std::string adsFile;     // how the stand-in services behave; empty: content/settings/ads.json
    std::string remoteFile;  // the stand-in remote configuration; empty: content/settings/remote.json
    // The launch was started by tapping this notification: its id, or a channel (its newest one).
    std::string fromNotification;
    // Runs without a window show this local time at their first frame and 1/60 s more each frame.
    std::string clockStart = "01/01/2026 12:00:00";
    bool verbose = false;  // the log's information lines on standard error too
    bool singleThreaded = false;  // background work on the frame loop (see Background)
};

// Which clock the game reads: the real one in a window, the frames' own everywhere else, so that
// a headless run or a replay gives the same times, ads and refills every time.
enum class RunClock { Real, Frames };

// $XDG_DATA_HOME/tapwalk, else ~/.local/share/tapwalk.
std::filesystem::path DefaultDataDir();

// Points the engine at the content and reads its settings (layers, sorting layers, the services'
// behaviour), seeds the random source and sets the clock. On failure prints the fault and returns false.
bool PrepareRun(const AppOptions& options, RunClock clock = RunClock::Frames);

// The scene to start: the one asked for, else the first of the build list. Empty, with the fault
// printed, when there is none.
std::string StartScene(const std::string& requested);

// "1080x1920" → 1080, 1920; false on anything else or sizes outside 1 to 16384.
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace tw::app
