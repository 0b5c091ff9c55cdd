/*
 * Asks before restarting the level; both answers click and close the popup, and yes then loads the
 * scene again.
 */
#include "game/ui/PanelRestartGame.h"

#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/ScreenActions.h"

namespace tw {

void PanelRestartGame::ButtonYes() {
    ScreenActions::Click();
    DefaultClosePopup();
    // CurrentLevel is only read, so the scene loaded is that of the level the record already
    // points at.
    SceneManager::LoadScene(GameConfig::LevelSceneName(SaveLoadData::Data.CurrentLevel));
}

void PanelRestartGame::ButtonNo() {
    ScreenActions::Click();
    DefaultClosePopup();
}

void PanelRestartGame::Reflect(TypeInfo<PanelRestartGame>& t) {
    t.Base<GamePopup>()
        .Op("ButtonYes", &PanelRestartGame::ButtonYes)
        .Op("ButtonNo", &PanelRestartGame::ButtonNo);
}
REGISTER_COMPONENT(PanelRestartGame);

}  // namespace tw
