/*
 * Runs two settings panels, one over the home screen and one inside a level. Both set the sound
 * icon and ask for ads when enabled, and both follow the worn skin from Start until OnDestroy,
 * with InitSkin dressing the hero picture. The in-level panel also freezes play through the global
 * Time::timeScale, so its OnEnable and OnDisable must stay a pair. Its replay and home buttons
 * hand over to ScreenActions, which clears the popups and shows the next one.
 */
#include "game/ui/PanelSettings.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/PanelHome.h"
#include "game/ui/PanelLoading.h"
#include "game/ui/ScreenActions.h"
#include "game/ui/UiManager.h"

namespace tw {

void PanelSettingHome::OnEnable() {
    ShowSoundIcon(IconSoundOff.Get());
    ScreenActions::ShowMRecAds();
    ScreenActions::ShowBannerAdMob();
}

// Takes down only the MRec ad; the banner asked for in OnEnable is not touched here.
void PanelSettingHome::OnDisable() {
    ScreenActions::HideMRecAds();
}

void PanelSettingHome::Start() {
    FollowWornSkin(this);
}

void PanelSettingHome::OnDestroy() {
    StopFollowingWornSkin(this);
}

// The argument is ignored, so a call with or without one has the same effect.
void PanelSettingHome::InitSkin(const std::any&) {
    DressHeroPicture(skeletonAnimation.Get());
}

void PanelSettingHome::ButtonSound() {
    ToggleSound(IconSoundOff.Get());
}

void PanelSettingHome::ButtonRate() {
    ScreenActions::Click(true);
    ScreenActions::RateGame();
}

void PanelSettingHome::ButtonBack() {
    ScreenActions::Click();
    DefaultClosePopup();
}

void PanelSettingHome::Reflect(TypeInfo<PanelSettingHome>& t) {
    t.Base<GamePopup>()
        .Field("IconSoundOff", &PanelSettingHome::IconSoundOff)
        .Field("skeletonAnimation", &PanelSettingHome::skeletonAnimation)
        .Op("ButtonSound", &PanelSettingHome::ButtonSound)
        .Op("ButtonRate", &PanelSettingHome::ButtonRate)
        .Op("ButtonBack", &PanelSettingHome::ButtonBack);
}
REGISTER_COMPONENT(PanelSettingHome);

void PanelSettingInGame::OnEnable() {
    ShowSoundIcon(IconSoundOff.Get());
    // The stored number is one lower than the number players see: a CurrentLevel of 4 is shown as
    // 5.
    if (Text* label = TxtLevel.Get()) label->SetText(std::to_string(SaveLoadData::Data.CurrentLevel + 1));
    ScreenActions::ShowMRecAds();
    ScreenActions::ShowBannerAdMob();
    Time::timeScale = 0;
}

void PanelSettingInGame::OnDisable() {
    ScreenActions::HideMRecAds();
    // Sets 1 rather than a remembered value, so a different time scale in force before the panel
    // opened is not brought back.
    Time::timeScale = 1;
}

void PanelSettingInGame::Start() {
    FollowWornSkin(this);
}

void PanelSettingInGame::OnDestroy() {
    StopFollowingWornSkin(this);
}

void PanelSettingInGame::InitSkin(const std::any&) {
    DressHeroPicture(skeletonAnimation.Get());
}

void PanelSettingInGame::ButtonSound() {
    ToggleSound(IconSoundOff.Get());
}

void PanelSettingInGame::ButtonRePlay() {
    ScreenActions::Click();
    // The reload waits in the callback, which ShowFull runs itself when there is no API instance.
    // The lambda captures nothing, so it does not need this panel to be alive by then.
    ScreenActions::ShowFull([] {
        ScreenActions::LoadCurrentLevel();
        ScreenActions::HideTutorialHands();
    });
}

void PanelSettingInGame::ButtonHome() {
    // Once the hero has died or won, the tap is dropped before the click sound and nothing
    // changes.
    if (ScreenActions::HeroHasEnded()) return;
    ScreenActions::Click();
    ScreenActions::GoHome();
    ScreenActions::HideTutorialHands();
}

void PanelSettingInGame::ButtonBack() {
    ScreenActions::Click();
    DefaultClosePopup();
    if (UiManager* ui = UiManager::Instance) ui->ClearPopup();
}

void PanelSettingInGame::Reflect(TypeInfo<PanelSettingInGame>& t) {
    t.Base<GamePopup>()
        .Field("IconSoundOff", &PanelSettingInGame::IconSoundOff)
        .Field("TxtLevel", &PanelSettingInGame::TxtLevel)
        .Field("skeletonAnimation", &PanelSettingInGame::skeletonAnimation)
        .Op("ButtonSound", &PanelSettingInGame::ButtonSound)
        .Op("ButtonRePlay", &PanelSettingInGame::ButtonRePlay)
        .Op("ButtonHome", &PanelSettingInGame::ButtonHome)
        .Op("ButtonBack", &PanelSettingInGame::ButtonBack);
}
REGISTER_COMPONENT(PanelSettingInGame);

}  // namespace tw
