/*
 * Carries the game's reports and requests to the page's JavaScript through EM_ASM, and brings
 * visibility changes and the decoded save back the other way. Strings cross as pointers that
 * UTF8ToString copies during the call, so their buffers need to live only that long.
 */
#include "app/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <iostream>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveRecordCodec.h"

namespace tw::app::web {

void ReportFirstFrame() {
    const double ms = emscripten_get_now();  // performance.now(): since the page began to load
    std::cout << "tapwalk: first frame after " << std::lround(ms) << " ms" << std::endl;
    EM_ASM({ tapwalk.firstFrameMs = $0; }, ms);
}

void ReportReplay(const std::string& where, const std::string& outcome, int frames) {
    const bool running = outcome == "running";
    // With 600 frames, "running" prints "running after 600 frames" and "win" prints "win at frame
    // 600".
    std::cout << "tapwalk: " << where << ": " << outcome << (running ? " after " : " at frame ") << frames
              << (running ? " frames" : "") << std::endl;
    EM_ASM({ tapwalkPage.setResult(UTF8ToString($0), $1, ""); }, outcome.c_str(), frames);
}

void ReportError(const std::string& message) {
    std::cerr << "error: " << message << std::endl;
    EM_ASM({ tapwalkPage.setResult("error", 0, UTF8ToString($0)); }, message.c_str());
}

void RequestSaveSync() {
    EM_ASM({ tapwalkPage.requestSync(); });
}

namespace {
// One slot for the whole page: a later OnVisibilityChange replaces the earlier listener.
std::function<void(bool)>& VisibilityListener() {
    static std::function<void(bool)> listener;
    return listener;
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    // Calling an empty std::function would throw, so an empty listener simply turns the notices
    // off.
    if (VisibilityListener()) VisibilityListener()(e->hidden != 0);
    return EM_FALSE;
}
}  // namespace

void OnVisibilityChange(std::function<void(bool hidden)> changed) {
    // Stored before the callback is registered, so the first event already finds it.
    VisibilityListener() = std::move(changed);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
}

void FitCanvas(int width, int height) {
    if (width > 0 && height > 0) EM_ASM({ tapwalkPage.fitCanvas($0, $1); }, width, height);
}

double DevicePixelRatio() {
    const double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 0 ? ratio : 1.0;
}

}  // namespace tw::app::web

// window.tapwalk.saveJson(): the save record's JSON as the store holds it, decoded; "" when there
// is none (or it cannot be read, which the game's own load reports).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapwalk_save_json() {
    // Static so that the returned pointer outlives the call; the next call overwrites the text, so
    // the caller must copy it first.
    static std::string json;
    std::string error;
    const std::string stored = tw::KeyValueStore::Current().GetString(tw::GameConfig::FILE_SAVE_NAME);
    auto decoded = tw::DecodeSaveRecord(stored, error);
    json = decoded ? decoded->JsonText : std::string();
    return json.c_str();
}
