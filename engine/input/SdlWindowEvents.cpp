/*
 * Drains SDL's event queue once per Pump and turns it into queued input events plus flags for the
 * caller. Mouse and finger positions are converted to screen pixels with the current Screen size,
 * fingers get small slot numbers, and window events update a set of pause flags. UpdatePause folds
 * those flags into one state and queues an event only when it changes. The flags and finger slots
 * are static, so they outlast a single Pump; Reset clears the flags but not the slots.
 */
#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/WindowEvents.h"

namespace tw {
namespace {

// Pause is the union of minimised and unfocused, so minimising (which also drops the focus) sends
// one pause, and restoring one resume.
struct PauseState {
    bool minimised = false;
    bool unfocused = false;
    bool pageHidden = false;
    bool page = false;  // a browser's page: only its visibility pauses
    bool paused = false;
};
PauseState pauseState;

void UpdatePause() {
    const bool now = pauseState.page ? pauseState.pageHidden : pauseState.minimised || pauseState.unfocused;
    // Calls that leave the combined state as it was queue nothing, so callers may run this after
    // events that touch no flag.
    if (now == pauseState.paused) return;
    pauseState.paused = now;
    Input::Queue({now ? InputEvent::Kind::Pause : InputEvent::Kind::Resume, 0, {}});
}

// Window coordinates (y down) to screen pixels (y up).
Vector2 FromWindow(Uint32 windowId, int x, int y) {
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    // With an unknown window or an empty size the division below would be by zero, so the raw
    // coordinates are passed on, still y down.
    if (w <= 0 || h <= 0) return {static_cast<float>(x), static_cast<float>(y)};
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(w);
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(h);
    // The half moves the point to the centre of its window pixel. In a 540 × 960 window with a
    // 1080 × 1920 screen, (0, 0) becomes (1, 1919) and (0, 959) becomes (1, 1).
    return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(h - y) - 0.5f) * sy};
}

// SDL gives touches as fractions of the window from the top-left, so no window size is needed:
// (0.25, 0.25) on a 1080 × 1920 screen gives (270, 1440).
Vector2 FromTouch(float nx, float ny) {
    return {nx * static_cast<float>(Screen::width()), (1 - ny) * static_cast<float>(Screen::height())};
}

// SDL numbers fingers with large ids; the game sees 0, 1, 2… in order of touching.
enum class Slot { Find, Allocate, Release };
// Returns the finger's slot, or -2 when it has none or all sixteen are taken; -1 is the mouse's
// id. The lowest free slot is reused first: with 0 and 1 down, lifting 0 makes the next touch 0
// again.
int FingerSlot(SDL_FingerID finger, Slot mode) {
    static SDL_FingerID slots[16] = {};
    static bool used[16] = {};
    // Searching before allocating lets a repeated down of a held finger keep its slot.
    for (int i = 0; i < 16; ++i)
        if (used[i] && slots[i] == finger) {
            // The index is still returned after freeing, so the PointerUp carries the same id as
            // its PointerDown.
            if (mode == Slot::Release) used[i] = false;
            return i;
        }
    if (mode != Slot::Allocate) return -2;
    for (int i = 0; i < 16; ++i)
        if (!used[i]) {
            used[i] = true;
            slots[i] = finger;
            return i;
        }
    return -2;
}

}  // namespace

void WindowEvents::Reset() {
    // Clears the paused flag as well, without queuing a Resume.
    pauseState = {};
}

void WindowEvents::PauseForQuit() {
    // Both flags are set because page mode looks only at pageHidden and window mode only at the
    // other two.
    pauseState.unfocused = pauseState.pageHidden = true;
    UpdatePause();
}

void WindowEvents::SetPageHidden(bool hidden) {
    pauseState.page = true;
    pauseState.pageHidden = hidden;
    UpdatePause();
}

float WindowEvents::DisplayDpi() {
    float ddpi = 0;
    // A failed query and a non-positive answer both end as 0, which Screen::SetOutputSize takes as
    // no dpi given.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        return ddpi;
    return 0;
}

WindowEvents::Result WindowEvents::Pump() {
    Result r;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                r.quit = true;
                break;
            case SDL_KEYDOWN:
                // A held key sends repeats; skipping them makes one press ask for one reload.
                if (e.key.keysym.sym == SDLK_r && !e.key.repeat) r.reload = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        r.quit = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        pauseState.minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    // A minimised window can come back maximised, so either event ends the
                    // minimised state.
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        pauseState.minimised = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        pauseState.unfocused = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        pauseState.unfocused = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        r.resized = true;
                        break;
                    default:
                        break;
                }
                UpdatePause();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events too; their mouse copies would press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                Input::Queue({e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                            : InputEvent::Kind::PointerUp,
                              -1, FromWindow(e.button.windowID, e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::Queue({InputEvent::Kind::PointerMove, -1,
                              FromWindow(e.motion.windowID, e.motion.x, e.motion.y)});
                break;
            case SDL_FINGERDOWN: {
                // A finger that gets no slot here is dropped for its moves and its release too,
                // since Find and Release then return -2.
                const int slot = FingerSlot(e.tfinger.fingerId, Slot::Allocate);
                if (slot >= 0)
                    Input::Queue({InputEvent::Kind::PointerDown, slot, FromTouch(e.tfinger.x, e.tfinger.y)});
                break;
            }
            case SDL_FINGERMOTION: {
                const int slot = FingerSlot(e.tfinger.fingerId, Slot::Find);
                if (slot >= 0)
                    Input::Queue({InputEvent::Kind::PointerMove, slot, FromTouch(e.tfinger.x, e.tfinger.y)});
                break;
            }
            case SDL_FINGERUP: {
                const int slot = FingerSlot(e.tfinger.fingerId, Slot::Release);
                if (slot >= 0)
                    Input::Queue({InputEvent::Kind::PointerUp, slot, FromTouch(e.tfinger.x, e.tfinger.y)});
                break;
            }
            default:
                break;
        }
    }
    return r;
}

}  // namespace tw
