/*
 * Reloads the active scene when content files change, and shows errors over the running scene when
 * it cannot. Tick limits how often the files are polled; polls and manual reloads both end in
 * Apply. There changed files gather in pending_, all of them are checked, and only a clean result
 * releases them and loads the scene. Errors are kept in errors_, which the overlay registered by
 * the constructor reads on each draw.
 */
#include "engine/reload/HotReload.h"

#include <algorithm>

#include "engine/core/Content.h"
#include "engine/core/ContentWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"

namespace tw {
namespace {

constexpr int kOverlayOrder = 2000;  // above the interface and the ads
// Limits the screen only: with 9 errors, 6 are drawn, followed by "... 3 more in the log".
constexpr size_t kShownErrors = 6;

std::string Relative(const std::filesystem::path& file) {
    return file.lexically_relative(Content::Root()).generic_string();
}

// The errors over the top of the screen, so that whoever edits sees why nothing changed.
void DrawErrors(OverlayContext& ctx, const std::vector<std::string>& errors) {
    if (errors.empty()) return;
    Painter& painter = ctx.painter;
    const float scale = ctx.outputScale;
    const float pad = 16 * scale;
    TextStyle style;
    style.size = 26 * scale;
    style.color = Color::white();
    std::string text = "Content error, the last good scene stays:";
    for (size_t i = 0; i < errors.size() && i < kShownErrors; ++i) text += "\n" + errors[i];
    if (errors.size() > kShownErrors) text += "\n... " + std::to_string(errors.size() - kShownErrors) + " more in the log";
    const float width = static_cast<float>(painter.Width()) - 2 * pad;
    // Measured at the wrapped width first, so that the box behind the text can be made as tall as
    // the text plus its padding.
    const Vector2 size = painter.MeasureText(text, style, width);
    ShapeStyle box;
    box.fill = Color(0.55f, 0.05f, 0.05f, 0.88f);
    painter.DrawRect({0, 0, static_cast<float>(painter.Width()), size.y + 2 * pad}, Affine2D::Identity(), box);
    painter.DrawText(text, {pad, pad, width, size.y + pad}, Affine2D::Identity(), style);
}

}  // namespace

HotReload::HotReload(bool watch) : watching_(watch) {
    ContentWatch::Enable(true);
    // The callback captures this, so the overlay must be removed before the object goes.
    overlay_ = Engine::Get().System<RenderSystem>().AddOverlay(kOverlayOrder,
                                                               [this](OverlayContext& ctx) { DrawErrors(ctx, errors_); });
}

HotReload::~HotReload() {
    // The engine may already be gone at shutdown, and its overlays with it.
    if (Engine::HasInstance()) Engine::Get().System<RenderSystem>().RemoveOverlay(overlay_);
    ContentWatch::Enable(false);
}

void HotReload::Tick() {
    if (!watching_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextPoll_) return;
    // Counted from now rather than from the missed time, so a long frame is not followed by a
    // burst of polls.
    nextPoll_ = now + kPollInterval;
    PollNow();
}

bool HotReload::PollNow() { return Apply(true); }

bool HotReload::Reload() { return Apply(false); }

bool HotReload::Apply(bool settledOnly) {
    const std::vector<std::filesystem::path> changed = ContentWatch::Poll(settledOnly);
    // A poll without new changes stops here even while pending_ holds broken files, so they are
    // not checked and logged again every interval. A reload by hand goes on regardless.
    if (settledOnly && changed.empty()) return false;
    if (!changed.empty()) {
        std::string names;
        for (const auto& file : changed) names += (names.empty() ? "" : ", ") + Relative(file);
        Log::Info("Content changed: " + names);
    }
    // A file edited again while it waits is listed once.
    for (const auto& file : changed)
        if (std::find(pending_.begin(), pending_.end(), file) == pending_.end()) pending_.push_back(file);
    // Checked before anything lets go of them, so that a broken file costs the running scene nothing.
    std::vector<std::string> faults;
    // Covers files left from earlier attempts too: mending one does not reload while another is
    // still broken.
    for (const auto& file : pending_)
        for (std::string& e : ContentLoader::CheckFile(file)) faults.push_back(std::move(e));
    if (!faults.empty()) {
        ShowErrors("is not reloaded", std::move(faults));
        return false;
    }
    // Must come before the load, which would otherwise find the old contents still cached.
    ContentWatch::Forget(pending_);
    pending_.clear();
    Scene* active = SceneManager::GetActiveScene();
    if (!active) return false;
    // Copied, since loading replaces the scene that active points to.
    const std::string name = active->name();
    // Started just before the load, so that its error lines can be shown on screen if it fails.
    LogCapture log;
    if (!SceneManager::LoadSceneNow(name)) {
        std::vector<std::string> lines;
        for (const LogLine& line : log.Lines())
            if (line.level == LogLevel::Error) lines.push_back(line.text);
        ShowErrors("did not load again", std::move(lines));
        // pending_ is already empty here, so the next attempt waits for another edit or a call to
        // Reload.
        return false;
    }
    // With no errors left, the overlay draws nothing.
    errors_.clear();
    Log::Info("Reloaded scene \"" + name + "\"");
    if (onReloaded) onReloaded(name);
    return true;
}

void HotReload::ShowErrors(const std::string& what, std::vector<std::string> errors) {
    Scene* active = SceneManager::GetActiveScene();
    Log::Error("Scene \"" + (active ? active->name() : std::string()) + "\" " + what + "; the last good one stays:");
    for (const std::string& e : errors) Log::Error("  " + e);
    errors_ = std::move(errors);
}

}  // namespace tw
