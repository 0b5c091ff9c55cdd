#include "game/ui/PopupTypes.h"

#include "engine/reflect/TypeInfo.h"

namespace tw {

void PanelCharacterStore::Reflect(TypeInfo<PanelCharacterStore>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelCharacterStore);

void PanelCharacterStoreInfo::Reflect(TypeInfo<PanelCharacterStoreInfo>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelCharacterStoreInfo);

void PanelDeco::Reflect(TypeInfo<PanelDeco>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelDeco);

void PanelExitGame::Reflect(TypeInfo<PanelExitGame>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelExitGame);

void PanelHome::Reflect(TypeInfo<PanelHome>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelHome);

void PanelLose::Reflect(TypeInfo<PanelLose>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelLose);

void PanelNotInternet::Reflect(TypeInfo<PanelNotInternet>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelNotInternet);

void PanelOutOfLife::Reflect(TypeInfo<PanelOutOfLife>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelOutOfLife);

void PanelQuitGame::Reflect(TypeInfo<PanelQuitGame>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelQuitGame);

void PanelRate::Reflect(TypeInfo<PanelRate>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelRate);

void PanelRestartGame::Reflect(TypeInfo<PanelRestartGame>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelRestartGame);

void PanelSelectMap::Reflect(TypeInfo<PanelSelectMap>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelSelectMap);

void PanelSettingHome::Reflect(TypeInfo<PanelSettingHome>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelSettingHome);

void PanelSettingInGame::Reflect(TypeInfo<PanelSettingInGame>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelSettingInGame);

void PanelStory::Reflect(TypeInfo<PanelStory>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelStory);

void PanelUpdating::Reflect(TypeInfo<PanelUpdating>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelUpdating);

void PanelWin::Reflect(TypeInfo<PanelWin>& t) { t.Base<GamePopup>(); }
REGISTER_COMPONENT(PanelWin);

}  // namespace tw
