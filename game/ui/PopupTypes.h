#pragma once
#include "game/ui/GamePopup.h"
#include "game/ui/PanelCharacterStore.h"
#include "game/ui/PanelCharacterStoreInfo.h"
#include "game/ui/PanelDeco.h"
#include "game/ui/PanelHome.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelOutOfLife.h"
#include "game/ui/PanelRestartGame.h"
#include "game/ui/PanelSelectMap.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/PanelStory.h"
#include "game/ui/PanelUpdating.h"
#include "game/ui/PanelWin.h"
#include "game/ui/SmallPopups.h"

// Every screen shown through UiManager, each from its template "Popups/" + type name; each is declared
// in its own file, included here for the callers that show screens.
