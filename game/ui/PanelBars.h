#pragma once
#include "engine/core/Behaviour.h"

namespace tw {

// The in-level top bar. The loading overlay starts it when a level begins.
class PanelTop : public Behaviour {
public:
    void InitStartGame();
    static void Reflect(TypeInfo<PanelTop>& t);
};

// The in-level bottom bar. The loading overlay starts it when a level begins.
class PanelBot : public Behaviour {
public:
    void InitPanelBot();
    static void Reflect(TypeInfo<PanelBot>& t);
};

}  // namespace tw
