/*
 * Pays out a won level and leads on from it. OnEnable reads the reward, shows it and pays it; the
 * video button pays the same amount once more. Both payments take the sum from
 * ScreenActions::WonLevelCoins, which depends on SaveLoadData's CurrentLevel, so that value must
 * not change while the panel is open.
 */
#include "game/ui/PanelWin.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SaveLoadData.h"
#include "game/services/SoundManager.h"
#include "game/ui/PanelLoading.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/ScreenActions.h"
#include "game/ui/UiManager.h"

namespace tw {

void PanelWin::OnEnable() {
    const int coins = ScreenActions::WonLevelCoins();
    if (Text* label = TxtCoin.Get()) label->SetText(std::to_string(coins));
    // Both labels get the same number, because the video adds one more reward on top of the one
    // already paid: with 50 coins each shows 50, and watching brings the total to 100.
    if (Text* label = TxtCoinX2.Get()) label->SetText(std::to_string(coins));
    if (SoundManager* sound = SoundManager::Instance()) {
        // Silence comes first; stopping all sounds after PlaySound would cut off the win sound as
        // well.
        sound->StopAll();
        sound->PlaySound(sound->level_pass_1, 1, true);
    }
    SaveLoadData::AddCoin(coins);
    ScreenActions::ShowMRecAds();
    ScreenActions::ShowBannerAdMob();
}

void PanelWin::OnDisable() {
    ScreenActions::HideMRecAds();
}

void PanelWin::Start() {
    FollowWornSkin(this);
}

void PanelWin::OnDestroy() {
    StopFollowingWornSkin(this);
}

void PanelWin::InitSkin(const std::any&) {
    DressHeroPicture(skeletonAnimation.Get());
}

void PanelWin::ButtonWatchAds() {
    ScreenActions::Click(true);
    // Coins are added and saved before the next level is loaded, and only in the rewarded
    // callback, so a video that brings no reward leaves the player on this panel.
    ScreenActions::ShowVideo([] {
        SaveLoadData::AddCoin(ScreenActions::WonLevelCoins());
        SaveLoadData::SaveData();
        ScreenActions::LoadCurrentLevel();
    });
}

void PanelWin::ButtonNextLevel() {
    ScreenActions::Click(true);
    // The first two levels go on without an ad.
    if (SaveLoadData::Data.CurrentLevel < 3) {
        // By now CurrentLevel is one past the won level's place in the coin table, so the first
        // win arrives here as 1 and the second as 2; the third arrives as 3 and goes through
        // ShowFull.
        ScreenActions::LoadCurrentLevel();
        return;
    }
    ScreenActions::ShowFull([] { ScreenActions::LoadCurrentLevel(); });
}

// Leads to the level map, not to PanelHome. The panel hides itself before asking for the
// UiManager, so it closes even when there is none.
void PanelWin::ButtonHome() {
    ScreenActions::Click(true);
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic();
    Hide();
    if (UiManager* ui = UiManager::Instance) {
        ui->ClearPopup();
        ui->ShowPopup<PanelSelectMap>();
    }
}

void PanelWin::ButtonRate() {
    ScreenActions::Click(true);
    ScreenActions::RateGame();
}

void PanelWin::ButtonShare() {
    ScreenActions::Click(true);
    ScreenActions::ShareGame();
}

void PanelWin::Reflect(TypeInfo<PanelWin>& t) {
    t.Base<GamePopup>()
        .Field("skeletonAnimation", &PanelWin::skeletonAnimation)
        .Field("TxtCoin", &PanelWin::TxtCoin)
        .Field("TxtCoinX2", &PanelWin::TxtCoinX2)
        .Op("ButtonWatchAds", &PanelWin::ButtonWatchAds)
        .Op("ButtonNextLevel", &PanelWin::ButtonNextLevel)
        .Op("ButtonHome", &PanelWin::ButtonHome)
        .Op("ButtonRate", &PanelWin::ButtonRate)
        .Op("ButtonShare", &PanelWin::ButtonShare);
}
REGISTER_COMPONENT(PanelWin);

}  // namespace tw
