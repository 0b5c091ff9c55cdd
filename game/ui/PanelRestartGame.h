#pragma once
#include "game/ui/GamePopup.h"

namespace tw {

// "Restart?": yes reloads the current level's scene directly, no closes.
class PanelRestartGame : public GamePopup {
public:
    void ButtonYes();
    void ButtonNo();
    static void Reflect(TypeInfo<PanelRestartGame>& t);
};

}  // namespace tw
