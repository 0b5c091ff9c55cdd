#pragma once
#include <functional>
#include <string>

namespace tw::app::web {

// The game's side of the page's window.tapwalk (app/web/pre.js): what it reports and what it asks
// the page to do.

// One console line "tapwalk: first frame after N ms" and window.tapwalk.firstFrameMs, from the
// page's start.
void ReportFirstFrame();
// The console line of a replay played on a level and window.tapwalk.result.
// outcome: "win", "lose" or "running"; frames: the frames played.
void ReportReplay(const std::string& where, const std::string& outcome, int frames);
// A replay that could not be played (a wrong address): the error on the console and in
// window.tapwalk.result, {outcome: "error", message}.
void ReportError(const std::string& message);
// Copies the save folder to the browser's storage (at most one write at a time, the last save
// always included); window.tapwalk.saved counts the writes done.
void RequestSaveSync();
// Calls `changed` with true when the page is hidden (another tab, the phone's home screen) and
// false when it is shown again.
void OnVisibilityChange(std::function<void(bool hidden)> changed);
// Gives the canvas exactly this shape (a replay's screen), as large as fits; before the window opens.
void FitCanvas(int width, int height);
// The page's device pixel ratio: real pixels per CSS pixel.
double DevicePixelRatio();

}  // namespace tw::app::web
