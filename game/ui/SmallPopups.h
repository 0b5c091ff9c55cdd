#pragma once
#include "game/ui/GamePopup.h"

namespace tw {

// Popups that nothing in the game opens; a scene may place or open them.

// "Quit level?": yes costs a life and starts the game again from the loading scene.
class PanelQuitGame : public GamePopup {
public:
    void ButtonYes();
    void ButtonNo();
    static void Reflect(TypeInfo<PanelQuitGame>& t);
};

// "Enjoying the game?": rate opens the store page; either way the win popup follows.
class PanelRate : public GamePopup {
public:
    void ButtonRate();
    void ButtonBack();
    static void Reflect(TypeInfo<PanelRate>& t);
};

// No connection; the notice on the canvas itself follows reachability (UiManager).
class PanelNotInternet : public GamePopup {
public:
    void ClosePopup();
    static void Reflect(TypeInfo<PanelNotInternet>& t);
};

class PanelExitGame : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelExitGame>& t);
};

}  // namespace tw
