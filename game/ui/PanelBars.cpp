#include "game/ui/PanelBars.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

void PanelTop::InitStartGame() { gameObject()->SetActive(true); }
void PanelTop::Reflect(TypeInfo<PanelTop>& t) { t.Op("InitStartGame", &PanelTop::InitStartGame); }
REGISTER_COMPONENT(PanelTop);

void PanelBot::InitPanelBot() { gameObject()->SetActive(true); }
void PanelBot::Reflect(TypeInfo<PanelBot>& t) { t.Op("InitPanelBot", &PanelBot::InitPanelBot); }
REGISTER_COMPONENT(PanelBot);

}  // namespace tw
