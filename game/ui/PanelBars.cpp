/*
 * Runs the two bars shown during a level. The top bar keeps its piece counter in step with the
 * save record by listening for Piece_Change between Start and OnDestroy, and its buttons replay,
 * leave the level or open popups through ScreenActions and UiManager. The bottom bar's skip asks
 * for a video whose callback moves the record on by one level, saves it and opens the loading
 * popup. InitStartGame and InitPanelBot bring the bars in, activating each before playing its
 * clip.
 */
#include "game/ui/PanelBars.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/SaveLoadData.h"
#include "game/services/SoundManager.h"
#include "game/ui/PanelLoading.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/ScreenActions.h"
#include "game/ui/ScrollViewTest.h"
#include "game/ui/UiManager.h"

namespace tw {

bool PanelTop::LevelHoldsPiece() {
    const SaveLoadData& data = SaveLoadData::Data;
    const int level = data.CurrentLevel;
    if (!GameManager::Instance || level < 0) return false;
    const auto& holds = GameManager::Instance->Level_Get_Pieces;
    if (static_cast<size_t>(level) >= holds.size() || !holds[static_cast<size_t>(level)]) return false;
    const auto& taken = data.LstLevel_Pieces_active;
    // A level the collected list does not reach counts as not collected: with 5 entries and level
    // 7, the piece is still to find, provided Level_Get_Pieces marks level 7.
    return static_cast<size_t>(level) >= taken.size() || taken[static_cast<size_t>(level)] == 0;
}

void PanelTop::ShowPieceMarker() {
    if (GameObject* marker = BgPieces.Get()) marker->SetActive(LevelHoldsPiece());
}

void PanelTop::InitStartGame() {
    gameObject()->SetActive(true);
    if (Animator* a = _animator.Get()) a->Play(TopShow);
    ShowPieceMarker();
}

// The event's parameter is ignored and the count read from the save record, which lets Start call
// this with an empty value.
void PanelTop::OnPieceChange(const std::any&) {
    if (Text* label = TxtPiece.Get()) label->SetText(std::to_string(SaveLoadData::Data.CountPieces));
}

void PanelTop::Start() {
    // Fills the counter once by hand, as the listener only hears later changes.
    OnPieceChange({});
    EventDispatcherExtension::AddListener(EventID::Piece_Change,
                                          EventListener::Of(this, &PanelTop::OnPieceChange));
    listening_ = true;
    ShowPieceMarker();
    if (GameManager::Instance) GameManager::Instance->SetBackGround();
}

void PanelTop::OnDestroy() {
    // Only a listener that Start added is removed. The object and method given here must be the
    // same pair as in Start for the two to match.
    if (listening_)
        EventDispatcherExtension::RemoveListener(EventID::Piece_Change,
                                                 EventListener::Of(this, &PanelTop::OnPieceChange));
}

void PanelTop::ButtonRePlay() {
    ScreenActions::Click();
    // The reload waits in the callback given to ShowFull. Unlike the other buttons of this bar,
    // replay does not ask HeroHasEnded.
    ScreenActions::ShowFull([] {
        ScreenActions::LoadCurrentLevel();
        ScreenActions::HideTutorialHands();
    });
}

void PanelTop::ButtonHome() {
    ScreenActions::Click();
    if (ScreenActions::HeroHasEnded()) return;
    ScreenActions::GoHome();
    ScreenActions::HideTutorialHands();
}

void PanelTop::ButtonPanelCharacter() {
    ScreenActions::Click();
    if (ScreenActions::HeroHasEnded()) return;
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelCharacterStore>();
    ScreenActions::HideTutorialHands();
}

void PanelTop::ButtonPanelSetting() {
    ScreenActions::Click();
    if (ScreenActions::HeroHasEnded()) return;
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelSettingInGame>();
    ScreenActions::HideTutorialHands();
}

void PanelTop::ButtonPanelDeco() {
    ScreenActions::Click();
    if (ScreenActions::HeroHasEnded()) return;
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelDeco>();
    ScreenActions::HideTutorialHands();
}

void PanelTop::Reflect(TypeInfo<PanelTop>& t) {
    t.Field("_animator", &PanelTop::_animator)
        .Field("TopShow", &PanelTop::TopShow)
        .Field("TxtPiece", &PanelTop::TxtPiece)
        .Field("IconPiece", &PanelTop::IconPiece)
        .Field("BgPieces", &PanelTop::BgPieces)
        .Op("InitStartGame", &PanelTop::InitStartGame)
        .Op("ButtonRePlay", &PanelTop::ButtonRePlay)
        .Op("ButtonHome", &PanelTop::ButtonHome)
        .Op("ButtonPanelCharacter", &PanelTop::ButtonPanelCharacter)
        .Op("ButtonPanelSetting", &PanelTop::ButtonPanelSetting)
        .Op("ButtonPanelDeco", &PanelTop::ButtonPanelDeco);
}
REGISTER_COMPONENT(PanelTop);

void PanelBot::InitPanelBot() {
    gameObject()->SetActive(true);
    if (Animator* a = animator.Get()) a->Play(BotShow);
}

void PanelBot::Start() {
    if (GameObject* button = BtnSelectLv.Get()) button->SetActive(DevTools);
    // The member ScrollViewTest hides the class of the same name inside PanelBot, so the type
    // needs its tw:: prefix.
    if (tw::ScrollViewTest* list = ScrollViewTest.Get()) list->gameObject()->SetActive(false);
}

void PanelBot::SkipLevel() {
    SaveLoadData& data = SaveLoadData::Data;
    // Past the last level the record keeps its level: a number beyond it must never reach a save.
    if (data.CurrentLevel + 1 > GameConfig::MAX_LEVEL) {
        if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelUpdating>();
        return;
    }
    data.CurrentLevel += 1;
    // The highest level only rises: skipping level 3 with CurrentLevelMax 8 gives CurrentLevel 4
    // and leaves the 8.
    if (data.CurrentLevelMax < data.CurrentLevel) data.CurrentLevelMax = data.CurrentLevel;
    ScreenActions::HideTutorialHands();
    SaveLoadData::SaveData();
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelLoading>();
}

void PanelBot::ButtonNextLevel() {
    ScreenActions::Click();
    // SkipLevel is static, so the callback captures nothing and does not depend on this bar still
    // existing.
    ScreenActions::ShowVideo([] { SkipLevel(); });
}

void PanelBot::ButtonSelectLv() {
    if (!DevTools) return;
    ScreenActions::Click();
    SaveLoadData::Data.CurrentLevelMax = GameConfig::MAX_LEVEL;  // in memory only
    if (tw::ScrollViewTest* list = ScrollViewTest.Get()) list->Show();
}

void PanelBot::Reflect(TypeInfo<PanelBot>& t) {
    t.Field("animator", &PanelBot::animator)
        .Field("BotShow", &PanelBot::BotShow)
        .Field("_level", &PanelBot::_level)
        .Field("DevTools", &PanelBot::DevTools)
        .Field("BtnSelectLv", &PanelBot::BtnSelectLv)
        .Field("ScrollViewTest", &PanelBot::ScrollViewTest)
        .Op("InitPanelBot", &PanelBot::InitPanelBot)
        .Op("ButtonNextLevel", &PanelBot::ButtonNextLevel)
        .Op("ButtonSelectLv", &PanelBot::ButtonSelectLv);
}
REGISTER_COMPONENT(PanelBot);

}  // namespace tw
