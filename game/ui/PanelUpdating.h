#pragma once
#include "game/ui/GamePopup.h"

namespace tw {

// Shown past the last level: more levels are coming. Home starts the whole game again.
class PanelUpdating : public GamePopup {
public:
    void ButtonHome();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeInfo<PanelUpdating>& t);
};

}  // namespace tw
