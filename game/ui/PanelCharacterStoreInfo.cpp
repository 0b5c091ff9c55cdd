/*
 * Offers one video skin and counts the videos watched for it in the save record.
 * InitDataPanelCharater must be called for each offer, as it picks the skin and resets the
 * controls. The watch button then serves two stages, told apart by whether BtnSelect is active:
 * first it plays videos, and once ActiveSkinComplete has run it wears the skin. Wearing and
 * declining both lead on to the win popup.
 */
#include "game/ui/PanelCharacterStoreInfo.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SaveLoadData.h"
#include "game/core/SkinData.h"
#include "game/services/SoundManager.h"
#include "game/ui/PanelCharacterStore.h"
#include "game/ui/PanelWin.h"
#include "game/ui/ScreenActions.h"
#include "game/ui/UiManager.h"

namespace tw {

void PanelCharacterStoreInfo::OnEnable() {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopAll();
    StartSequence(Celebrate());
    ScreenActions::ShowBannerAdMob();
}

// Waits in real time, so the delay passes even if the time scale is 0.
Sequence PanelCharacterStoreInfo::Celebrate() {
    co_await WaitReal(0.3f);
    PlayHappyThenIdle();
}

void PanelCharacterStoreInfo::PlayHappyThenIdle() {
    if (SkeletonGraphic* preview = skeletonGraphicSelect.Get()) {
        preview->SetAnimation(Happy, false);
        preview->AddAnimation(Idle, true, 0);
    }
}

void PanelCharacterStoreInfo::InitDataPanelCharater(int IdSkinAds) {
    if (GameObject* go = AdsActive.Get()) go->SetActive(true);
    // More than looks: ButtonWatchAds takes an active BtnSelect to mean the skin is earned, so one
    // left on from an earlier offer would give this skin away.
    if (GameObject* go = BtnSelect.Get()) go->SetActive(false);
    _idSkinChar = IdSkinAds;
    PreviewSkin(skeletonGraphicSelect.Get(), skin, IdSkinAds);
    if (Text* label = TxtCountWatchAds.Get()) label->SetText(VideoCount(IdSkinAds));
}

void PanelCharacterStoreInfo::ButtonWatchAds() {
    ScreenActions::Click();
    const int id = _idSkinChar;
    PlayerData* state = SkinState(id);
    if (!state) return;
    // Has to be tested before the ownership check below: an earned skin already has status 0, and
    // that check would end the call without wearing it.
    if (BtnSelect && BtnSelect->activeSelf()) {  // earned here: wear it and go on
        state->StatusSkin = 1;
        WearSkin(id);
        CloseToWinPopup();
        return;
    }
    if (state->StatusSkin >= 0) return;  // owned already: nothing left to count
    Ref<PanelCharacterStoreInfo> self(this);
    ScreenActions::ShowVideo([self, id] {
        PlayerData* watched = SkinState(id);
        // The record is looked up again after the video, and a skin owned by then is not counted
        // further.
        if (!watched || watched->StatusSkin >= 0) return;
        ++watched->CountWatchAds;
        // Saved before the popup is looked for, so the video counts even if the offer has gone.
        SaveLoadData::SaveData();
        PanelCharacterStoreInfo* offer = self.Get();
        if (!offer) return;
        if (Text* label = offer->TxtCountWatchAds.Get()) label->SetText(VideoCount(id));
        const SkinData* data = SkinOf(id);
        // With a price of 3, the third video completes the skin.
        if (data && watched->CountWatchAds >= data->price) offer->ActiveSkinComplete();
    });
}

// Makes the skin owned but leaves the worn skin as it is, unlike the store's Unlock. Status 0
// gives its store card the new badge until the skin is worn from here. The callback's status check
// keeps this, and so the CountSkin increase, to one run per skin.
void PanelCharacterStoreInfo::ActiveSkinComplete() {
    if (GameObject* go = AdsActive.Get()) go->SetActive(false);
    if (GameObject* go = BtnSelect.Get()) go->SetActive(true);
    if (SkeletonGraphic* preview = skeletonGraphicSelect.Get()) preview->SetSkin(skin + std::to_string(_idSkinChar));
    SaveLoadData& data = SaveLoadData::Data;
    ++data.CountSkin;
    if (PlayerData* state = SkinState(_idSkinChar)) state->StatusSkin = 0;  // owned, new, not worn yet
    SaveLoadData::SaveData();
    EventDispatcherExtension::PostEvent(EventID::Hero_Init_Skin);
    PlayHappyThenIdle();
}

void PanelCharacterStoreInfo::ButtonNoThank() {
    ScreenActions::Click();
    CloseToWinPopup();
}

void PanelCharacterStoreInfo::CloseToWinPopup() {
    Hide();
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelWin>();
}

void PanelCharacterStoreInfo::Reflect(TypeInfo<PanelCharacterStoreInfo>& t) {
    t.Base<GamePopup>()
        .Field("TxtCountWatchAds", &PanelCharacterStoreInfo::TxtCountWatchAds)
        .Field("skeletonGraphicSelect", &PanelCharacterStoreInfo::skeletonGraphicSelect)
        .Field("Idle", &PanelCharacterStoreInfo::Idle)
        .Field("Happy", &PanelCharacterStoreInfo::Happy)
        .Field("AdsActive", &PanelCharacterStoreInfo::AdsActive)
        .Field("BtnSelect", &PanelCharacterStoreInfo::BtnSelect)
        .Field("skin", &PanelCharacterStoreInfo::skin)
        .Field("_idSkinChar", &PanelCharacterStoreInfo::_idSkinChar)
        .Op("ButtonWatchAds", &PanelCharacterStoreInfo::ButtonWatchAds)
        .Op("ButtonNoThank", &PanelCharacterStoreInfo::ButtonNoThank);
}
REGISTER_COMPONENT(PanelCharacterStoreInfo);

}  // namespace tw
