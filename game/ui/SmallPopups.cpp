/*
 * Holds the button handlers of four popups. The handlers play the click first and then close their
 * popup, and some go on to a scene or another popup. Each Reflect builds on GamePopup and names
 * the handlers so that scene data can bind them.
 */
#include "game/ui/SmallPopups.h"

#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/PanelWin.h"
#include "game/ui/ScreenActions.h"
#include "game/ui/UiManager.h"

namespace tw {

void PanelQuitGame::ButtonYes() {
    ScreenActions::Click();
    SaveLoadData::AddLife(-1);
    Hide(false);
    SceneManager::LoadScene("LoadingGame");
}

void PanelQuitGame::ButtonNo() {
    ScreenActions::Click();
    DefaultClosePopup();
}

void PanelQuitGame::Reflect(TypeInfo<PanelQuitGame>& t) {
    t.Base<GamePopup>().Op("ButtonYes", &PanelQuitGame::ButtonYes).Op("ButtonNo", &PanelQuitGame::ButtonNo);
}
REGISTER_COMPONENT(PanelQuitGame);

void PanelRate::ButtonRate() {
    ScreenActions::Click();
    ScreenActions::OpenStorePage();
    DefaultClosePopup();
    // Without a UiManager the win popup is skipped, but the rating below is still recorded,
    // whether or not the store page opened.
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelWin>();
    SaveLoadData::Data.IsRated = true;
    SaveLoadData::SaveData();
}

void PanelRate::ButtonBack() {
    ScreenActions::Click();
    DefaultClosePopup();
    // IsRated is left as it was.
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelWin>();
}

void PanelRate::Reflect(TypeInfo<PanelRate>& t) {
    t.Base<GamePopup>().Op("ButtonRate", &PanelRate::ButtonRate).Op("ButtonBack", &PanelRate::ButtonBack);
}
REGISTER_COMPONENT(PanelRate);

void PanelNotInternet::ClosePopup() {
    ScreenActions::Click();
    DefaultClosePopup();
}

void PanelNotInternet::Reflect(TypeInfo<PanelNotInternet>& t) {
    t.Base<GamePopup>().Op("ClosePopup", &PanelNotInternet::ClosePopup);
}
REGISTER_COMPONENT(PanelNotInternet);

void PanelExitGame::Reflect(TypeInfo<PanelExitGame>& t) {
    t.Base<GamePopup>();
}
// The class adds nothing to GamePopup, but UiManager takes a popup's template name from its
// registered type, so it still has to be registered.
REGISTER_COMPONENT(PanelExitGame);

}  // namespace tw
