/*
 * Turns parsed options into engine state before a command runs, and holds the small parsers and
 * defaults that go with them. PrepareRun is a chain: content root, layer names, service files,
 * launching notification, build settings, then the random seed and the clock, and it stops at the
 * first step that fails. What it sets is reached through static calls, so it holds for the whole
 * process, and a later failure does not undo the earlier steps.
 */
#include "app/AppOptions.h"

#include <cstdlib>
#include <iostream>

#include "engine/core/Content.h"
#include "engine/core/DateTime.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/services/AdsSettings.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/RemoteConfig.h"
#include "game/core/BuildSettings.h"

namespace tw::app {

// A variable that is set but empty counts as unset. With neither one usable, the folder is
// relative to the working directory.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tapwalk";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/tapwalk";
    return "tapwalk-data";
}

namespace {

// Finds the notification in the data folder's record: by id, or the newest one of a channel.
bool SetLaunchingNotification(const AppOptions& options, std::string& error) {
    const auto file = std::filesystem::path(options.dataDir) / LocalNotifications::FileName;
    auto record = NotificationRecord::ReadFile(file, error);
    if (!record) return false;
    const std::string& wanted = options.fromNotification;
    // Only one to eight digits make an id, which keeps std::stoi in range: "42" is an id, while
    // "123456789" is looked up as a channel. An empty text would also pass this test, so
    // PrepareRun calls here only with a non-empty one.
    const bool byId = wanted.find_first_not_of("0123456789") == std::string::npos && wanted.size() < 9;
    // The loop does not stop at a match, so the last one in the record wins.
    const ScheduledNotification* found = nullptr;
    for (const ScheduledNotification& n : record->notifications)
        if (byId ? n.id == std::stoi(wanted) : n.channel == wanted) found = &n;
    if (!found) {
        error = std::string("no notification ") + (byId ? "with id " : "on channel \"") + wanted +
                (byId ? "" : "\"") + " is scheduled in " + file.string() + " (see `tapwalk notifications`)";
        return false;
    }
    LocalNotifications::SetLaunchingNotification(NotificationIntent{found->id, found->channel, found->notification});
    return true;
}

}  // namespace

bool PrepareRun(const AppOptions& options, RunClock clock) {
    // Must precede the Content::Path lookup of the build settings below.
    if (!options.contentDir.empty()) Content::SetRoot(options.contentDir);
    std::string error;
    if (!Layers::LoadNames(error) || !SortingLayers::Load(error)) {
        std::cerr << "error: " << error << "\n";
        return false;
    }
    if (!options.adsFile.empty() && !AdsSettings::LoadFile(options.adsFile, error)) {
        std::cerr << "error: " << error << "\n";
        return false;
    }
    if (!options.remoteFile.empty() && !RemoteConfigBehaviour::LoadFile(options.remoteFile, error)) {
        std::cerr << "error: " << error << "\n";
        return false;
    }
    if (!options.fromNotification.empty() && !SetLaunchingNotification(options, error)) {
        std::cerr << "error: --from-notification: " << error << "\n";
        return false;
    }
    // The build's own settings (store page, save hash text, video-capture mode), when the content has them.
    if (auto build = Content::Path("settings/build.json"); std::filesystem::exists(build) &&
                                                          !BuildSettings::LoadFile(build))
        return false;
    Random::InitState(options.seed);
    // With the real clock clockStart is not read, so a malformed one stops only runs on the
    // frames' clock.
    if (clock == RunClock::Real) {
        Clock::UseRealTime();
    } else if (auto start = DateTime::ParseInvariant(options.clockStart)) {
        Clock::FollowFrames(*start);
    } else {
        std::cerr << "error: --clock-start: expected \"MM/dd/yyyy HH:mm:ss\" such as \"12/20/2026 08:00:00\", got \""
                  << options.clockStart << "\"\n";
        return false;
    }
    return true;
}

std::string StartScene(const std::string& requested) {
    if (!requested.empty()) return requested;
    std::string first = SceneManager::NameOf(0);
    if (first.empty())
        std::cerr << "error: no start scene: " << Content::Path("scenes/build.json").string()
                  << " lists no scenes\n";
    return first;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "10x20x30" leaves "20x30" on the right, which the digit test refuses.
    // width may already be overwritten when the result is false.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](const std::string& s, int& out) {
        // At most five digits keep std::stoi in range; "16385" is converted and then fails the
        // range test.
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(s);
        return out >= 1 && out <= 16384;
    };
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

}  // namespace tw::app
