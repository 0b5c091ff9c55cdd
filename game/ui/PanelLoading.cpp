/*
 * Takes the player into a level and picks the first screen at start-up. PanelLoading works in two
 * steps: OnEnable loads the scene for CurrentLevel, and the end of the overlay's clip calls
 * EndAnimationLoading, which closes the overlay and sets up the bars. Both steps test the level
 * against MAX_LEVEL. DressHeroPicture is the common routine behind the InitSkin of the screens
 * that show the hero.
 */
#include "game/ui/PanelLoading.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/SaveLoadData.h"
#include "game/services/SoundManager.h"
#include "game/ui/PanelBars.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/UiManager.h"

namespace tw {

void DressHeroPicture(SkeletonPlayer* picture) {
    if (!picture) return;
    // The skin is named by number: IdSkinCharacter 3 gives "skin3".
    picture->SetSkin("skin" + std::to_string(SaveLoadData::Data.IdSkinCharacter));
    // Slots keep the attachments of the former skin until they are reset, and the reset also
    // undoes the animated pose, so the state is applied again last.
    picture->SetSlotsToSetupPose();
    picture->ApplyState();
}

void PanelLoading::OnEnable() {
    // Levels count from 0, so MAX_LEVEL itself already has no scene and leads to the updating
    // popup.
    if (SaveLoadData::Data.CurrentLevel >= GameConfig::MAX_LEVEL) {
        if (UiManager::Instance) UiManager::Instance->ShowPopup<PanelUpdating>();
        return;
    }
    SoundManager::Instance()->StopMusic();
    SceneManager::LoadScene(GameConfig::LevelSceneName(SaveLoadData::Data.CurrentLevel));
}

void PanelLoading::Start() {
    FollowWornSkin(this);
}

void PanelLoading::OnDestroy() {
    StopFollowingWornSkin(this);
}

void PanelLoading::InitSkin(const std::any&) {
    DressHeroPicture(skeletonAnimation.Get());
}

void PanelLoading::EndAnimationLoading() {
    UiManager* ui = UiManager::Instance;
    // The clip's event arrives whether or not OnEnable loaded a scene, so the bound is tested
    // again before the bars start.
    if (SaveLoadData::Data.CurrentLevel >= GameConfig::MAX_LEVEL) {
        if (ui) ui->ShowPopup<PanelUpdating>();
        return;
    }
    DefaultClosePopup();
    if (GameManager::Instance) GameManager::Instance->SetBackGround();
    if (!ui) return;
    ui->ClearPopup();
    if (PanelTop* top = ui->PanelTop.Get()) top->InitStartGame();
    if (PanelBot* bot = ui->PanelBot.Get()) bot->InitPanelBot();
}

void PanelLoading::Reflect(TypeInfo<PanelLoading>& t) {
    t.Base<GamePopup>()
        .Field("skeletonAnimation", &PanelLoading::skeletonAnimation)
        .Op("EndAnimationLoading", &PanelLoading::EndAnimationLoading);
}

REGISTER_COMPONENT(PanelLoading);

void LoadingController::Start() {
    if (UiManager* ui = UiManager::Instance) {
        // Read before the count is raised below: 0 opens the story, 1 or more opens home.
        if (SaveLoadData::Data.OpenGameCount <= 0) {
            ui->ShowPopup<PanelStory>();
        } else {
            ui->ShowPopup<PanelHome>();
        }
    }
    SaveLoadData::Data.OpenGameCount += 1;  // written with the next save
}

REGISTER_COMPONENT(LoadingController);

}  // namespace tw
