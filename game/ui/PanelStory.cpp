/*
 * Plays the opening story without a banner and then opens the home screen. The animation's end and
 * the skip button share EndAnimationLoading, so both leave the same way.
 */
#include "game/ui/PanelStory.h"

#include "engine/reflect/TypeInfo.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/ScreenActions.h"
#include "game/ui/UiManager.h"

namespace tw {

void PanelStory::OnEnable() {
    ScreenActions::HideBanner();
}

void PanelStory::OnDisable() {
    ScreenActions::ShowBannerMax();
}

// The panel closes itself first, so it goes away even without a UiManager; home is shown only
// after the other popups are cleared.
void PanelStory::EndAnimationLoading() {
    DefaultClosePopup();
    if (UiManager* ui = UiManager::Instance) {
        ui->ClearPopup();
        ui->ShowPopup<PanelHome>();
    }
}

void PanelStory::ButtonSkip() {
    ScreenActions::Click();
    EndAnimationLoading();
}

void PanelStory::Reflect(TypeInfo<PanelStory>& t) {
    t.Base<GamePopup>()
        .Op("EndAnimationLoading", &PanelStory::EndAnimationLoading)
        .Op("ButtonSkip", &PanelStory::ButtonSkip);
}
REGISTER_COMPONENT(PanelStory);

}  // namespace tw
