#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tw {

// Takes up edits of the content while the game runs. Watching, it looks a few times a second at the
// files the game has read (scenes, templates, sprites, skeletons, animators, sounds); once a changed
// file has settled, every changed file is checked afresh. When all are sound the caches let them go
// and the active scene loads again; a broken one leaves the running scene as it is, with the error in
// the log and on screen, until the file is mended. Reload() does the same by hand. Create it before
// the first scene loads, so that every file read is seen.
class HotReload {
public:
    // The files read are noted either way, so that a reload by hand takes up edits too; watching
    // also looks at them by itself.
    explicit HotReload(bool watch);
    ~HotReload();
    HotReload(const HotReload&) = delete;
    HotReload& operator=(const HotReload&) = delete;

    // Once a frame: looks at the files when the poll interval has passed (watching only).
    void Tick();
    // Looks at the files now; true when the scene was loaded again.
    bool PollNow();
    // Loads the active scene again with every changed file taken up, settled or not (by hand: R in
    // the window, watching or not).
    bool Reload();

    // Runs after each reload with the scene's name (the caller restarts its replay or recording).
    std::function<void(const std::string& scene)> onReloaded;
    // The errors that keep the last good scene on screen; empty when the scene is up to date.
    const std::vector<std::string>& errors() const { return errors_; }

    static constexpr std::chrono::milliseconds kPollInterval{250};

private:
    bool Apply(bool settledOnly);
    void ShowErrors(const std::string& what, std::vector<std::string> errors);

    bool watching_ = false;
    std::chrono::steady_clock::time_point nextPoll_{};
    std::vector<std::filesystem::path> pending_;  // changed but not yet taken up (a fault in one of them)
    std::vector<std::string> errors_;
    int overlay_ = 0;
};

}  // namespace tw
