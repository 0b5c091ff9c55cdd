/*
 * Shows an MRec ad while enabled and offers one way out, which reloads the game from its loading
 * scene.
 */
#include "game/ui/PanelUpdating.h"

#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"
#include "game/ui/ScreenActions.h"
#include "game/ui/UiManager.h"

namespace tw {

void PanelUpdating::OnEnable() {
    ScreenActions::ShowMRecAds();
}

void PanelUpdating::OnDisable() {
    ScreenActions::HideMRecAds();
}

// Music and popups are dealt with before LoadScene. Both managers may be absent; the scene is
// loaded either way.
void PanelUpdating::ButtonHome() {
    ScreenActions::Click(true);
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic();
    if (UiManager* ui = UiManager::Instance) ui->ClearPopup();
    Hide(false);
    SceneManager::LoadScene("LoadingGame");
}

void PanelUpdating::Reflect(TypeInfo<PanelUpdating>& t) {
    t.Base<GamePopup>().Op("ButtonHome", &PanelUpdating::ButtonHome);
}
REGISTER_COMPONENT(PanelUpdating);

}  // namespace tw
