#pragma once
#include "game/ui/GamePopup.h"

namespace tw {

// The screens shown through UiManager, each from its template "Popups/" + type name. Screens with
// behaviour of their own live in their own files (PanelLoading); these carry the framework's
// behaviour until their screens are built.
class PanelCharacterStore : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelCharacterStore>& t);
};
class PanelCharacterStoreInfo : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelCharacterStoreInfo>& t);
};
class PanelDeco : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelDeco>& t);
};
class PanelExitGame : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelExitGame>& t);
};
class PanelHome : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelHome>& t);
};
class PanelLose : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelLose>& t);
};
class PanelNotInternet : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelNotInternet>& t);
};
class PanelOutOfLife : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelOutOfLife>& t);
};
class PanelQuitGame : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelQuitGame>& t);
};
class PanelRate : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelRate>& t);
};
class PanelRestartGame : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelRestartGame>& t);
};
class PanelSelectMap : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelSelectMap>& t);
};
class PanelSettingHome : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelSettingHome>& t);
};
class PanelSettingInGame : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelSettingInGame>& t);
};
class PanelStory : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelStory>& t);
};
class PanelUpdating : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelUpdating>& t);
};
class PanelWin : public GamePopup {
public:
    static void Reflect(TypeInfo<PanelWin>& t);
};

}  // namespace tw
