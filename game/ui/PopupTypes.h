#pragma once
#include "game/ui/GamePopup.h"
#include "game/ui/PanelCharacterStore.h"
#include "game/ui/PanelCharacterStoreInfo.h"
#include "game/ui/PanelDeco.h"
#include "game/ui/PanelHome.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelOutOfLife.h"
#include "game/ui/PanelRestartGame.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/PanelStory.h"
#include "game/ui/PanelUpdating.h"
#include "game/ui/PanelWin.h"
#include "game/ui/SmallPopups.h"

namespace tw {

// Every screen shown through UiManager, each from its template "Popups/" + type name. Screens with
// behaviour of their own live in their own files (included above); these carry the framework's
// behaviour until their screens are built.
class PanelSelectMap : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelSelectMap>& t);
};

}  // namespace tw
