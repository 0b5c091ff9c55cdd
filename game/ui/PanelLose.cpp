/*
 * Runs the screen of a lost level and its ways out: replay, skip, map, rate and share. Replay and
 * skip hand ScreenActions a callback and go on only when it is run, so nothing about the level
 * changes in the button handlers themselves. The skip alone writes to the save record, in
 * SkipLevel.
 */
#include "game/ui/PanelLose.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveLoadData.h"
#include "game/services/SoundManager.h"
#include "game/ui/PanelLoading.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/ScreenActions.h"
#include "game/ui/UiManager.h"

namespace tw {

void PanelLose::OnEnable() {
    ScreenActions::RemoveHeroFromView();
    if (SoundManager* sound = SoundManager::Instance()) {
        // Everything is silenced before the game-over sound starts; the other order would cut that
        // sound off as well.
        sound->StopAll();
        sound->PlaySound(sound->GameOver, 1, true);
    }
    ScreenActions::ShowMRecAds();
    ScreenActions::ShowBannerAdMob();
}

void PanelLose::OnDisable() {
    // Pairs with the show in OnEnable, so this ad goes away with the popup however it is closed.
    ScreenActions::HideMRecAds();
}

void PanelLose::Start() {
    FollowWornSkin(this);
}

void PanelLose::OnDestroy() {
    StopFollowingWornSkin(this);
}

void PanelLose::InitSkin(const std::any&) {
    DressHeroPicture(skeletonAnimation.Get());
}

void PanelLose::ButtonRePlay() {
    ScreenActions::Click(true);
    // The callback captures nothing, so it does not depend on this popup still existing when it
    // runs.
    ScreenActions::ShowFull([] { ScreenActions::LoadCurrentLevel(); });
}

void PanelLose::ButtonNextLevel() {
    ScreenActions::Click(true);
    // The popup may be gone by the time the video ends. The callback holds a Ref and looks it up
    // again, and the skip is dropped if nothing is there.
    Ref<PanelLose> self(this);
    ScreenActions::ShowVideo([self] {
        if (PanelLose* popup = self.Get()) popup->SkipLevel();
    });
}

void PanelLose::SkipLevel() {
    SaveLoadData& data = SaveLoadData::Data;
    // Past the last level the record keeps its level: a number beyond it must never reach a save.
    if (data.CurrentLevel + 1 > GameConfig::MAX_LEVEL) {
        if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelUpdating>();
        return;
    }
    data.CurrentLevel += 1;
    // Saved before the popup closes and the level loads, so the skip is already in the record when
    // the level starts.
    SaveLoadData::SaveData();
    DefaultClosePopup();
    ScreenActions::LoadCurrentLevel();
}

void PanelLose::ButtonHome() {
    ScreenActions::Click(true);
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic();
    Hide();
    if (UiManager* ui = UiManager::Instance) {
        // Cleared before the map is shown; clearing afterwards would come when the map is already
        // among the open popups.
        ui->ClearPopup();
        ui->ShowPopup<PanelSelectMap>();
    }
}

void PanelLose::ButtonRate() {
    ScreenActions::Click(true);
    ScreenActions::RateGame();
}

void PanelLose::ButtonShare() {
    ScreenActions::Click(true);
    ScreenActions::ShareGame();
}

void PanelLose::Reflect(TypeInfo<PanelLose>& t) {
    t.Base<GamePopup>()
        .Field("skeletonAnimation", &PanelLose::skeletonAnimation)
        .Field("MinutesRemain", &PanelLose::MinutesRemain)
        .Field("SecondsRemain", &PanelLose::SecondsRemain)
        .Op("ButtonRePlay", &PanelLose::ButtonRePlay)
        .Op("ButtonNextLevel", &PanelLose::ButtonNextLevel)
        .Op("ButtonHome", &PanelLose::ButtonHome)
        .Op("ButtonRate", &PanelLose::ButtonRate)
        .Op("ButtonShare", &PanelLose::ButtonShare);
}
REGISTER_COMPONENT(PanelLose);

}  // namespace tw
