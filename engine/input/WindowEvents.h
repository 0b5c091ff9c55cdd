#pragma once

namespace tw {

// The window's events, turned into the engine's: pointer events (mouse and touch, in screen pixels)
// queued for the next input phase, and pause/resume when the window is minimised or restored or
// loses or regains the focus. Call once per frame while a window is open.
class WindowEvents {
public:
    struct Result {
        bool quit = false;     // the window was closed
        bool resized = false;  // its size changed
        bool reload = false;   // R was pressed: load the scene again
    };
    static Result Pump();
    // The display's dots per inch, 0 when unknown.
    static float DisplayDpi();
    // Forgets the paused state (a new window).
    static void Reset();
    // The window is closing: queues the pause that going to the background sends, unless the game
    // is paused already, so that closing saves and counts exactly as leaving the game does.
    static void PauseForQuit();
    // A page shown in a browser: hiding it (another tab, the phone's home screen) pauses as
    // minimising does and showing it resumes. From the first call on the page's visibility is the
    // one pause source: a page's focus moves to its own address bar and back without leaving it.
    static void SetPageHidden(bool hidden);
};

}  // namespace tw
