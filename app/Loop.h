#pragma once
#include <string>

#include "app/AppOptions.h"

namespace tw::app {

// One run of the game's loop, in a window or headless.
struct RunOptions {
    std::string scene;       // empty: the start scene
    int frames = 0;          // 0: until the window closes (window) / the replay's length or 600 (headless)
    std::string replayFile;  // input to play back
    std::string recordFile;  // window only: where to write the input played
    bool watch = false;      // window only: reload the scene when a content file it uses changes
    int windowWidth = 540, windowHeight = 960;
};

// A resizable portrait window without vertical sync, capped at Time::targetFrameRate (60 when the
// game sets none), with real frame times. Pause and resume come from minimising and focus.
int RunWindow(const AppOptions& app, const RunOptions& run);
// Exactly 1/60 s per frame, as fast as it goes, with no output: the same every time.
int RunHeadless(const AppOptions& app, const RunOptions& run);

}  // namespace tw::app
