/*
 * Gathers the actions that popups share: click sound, ads, changes of screen, level rewards, store
 * links and opening a popup by type name. The functions keep no state of their own; they work on
 * the global managers and SaveLoadData::Data. Most managers are looked up at each call and may be
 * absent, in which case the action is skipped or a plain fallback is used. Changes of screen clear
 * the open popups before showing the next one.
 */
#include "game/ui/ScreenActions.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/Registry.h"
#include "engine/services/OpenUrl.h"
#include "engine/services/Share.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BuildSettings.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/SaveLoadData.h"
#include "game/hero/HeroController.h"
#include "game/services/API.h"
#include "game/services/SoundManager.h"
#include "game/ui/PanelLoading.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/TutorialHands.h"
#include "game/ui/UiManager.h"

namespace tw {

void ScreenActions::Click(bool uiChannel) {
    SoundManager* sound = SoundManager::Instance();
    if (sound) sound->PlaySound(sound->ButtonUI, 1, uiChannel);
}

// Without an API instance the callback runs at once, so a caller can put its next step there and
// still go on. An empty callback is allowed in that case.
void ScreenActions::ShowFull(std::function<void()> closed) {
    if (API* api = API::Instance) {
        api->ShowFull(std::move(closed));
    } else if (closed) {
        closed();
    }
}

// Same fallback as ShowFull: with no API instance the reward is granted immediately.
void ScreenActions::ShowVideo(std::function<void()> rewarded) {
    if (API* api = API::Instance) {
        api->ShowVideo(std::move(rewarded));
    } else if (rewarded) {
        rewarded();
    }
}

void ScreenActions::ShowMRecAds() {
    if (API* api = API::Instance) api->ShowMRecAds();
}
void ScreenActions::HideMRecAds() {
    if (API* api = API::Instance) api->HideMRecAds();
}
void ScreenActions::ShowBannerAdMob() {
    if (API* api = API::Instance) api->ShowBannerAdMob();
}
void ScreenActions::ShowBannerMax() {
    if (API* api = API::Instance) api->ShowBannerMax();
}
void ScreenActions::HideBanner() {
    if (API* api = API::Instance) api->HideBanner();
}

// False when there is no hero, so callers treat a missing hero as a level that has not ended.
bool ScreenActions::HeroHasEnded() {
    HeroController* hero = HeroController::Instance;
    return hero && (hero->IsDie() || hero->IsWin());
}

// Moves the hero far below the origin instead of destroying it, so HeroController::Instance stays
// usable.
void ScreenActions::RemoveHeroFromView() {
    HeroController* hero = HeroController::Instance;
    if (!hero) return;
    hero->SetRigidBodyHeroLose();
    hero->transform()->SetPosition({0, -1000, 0});
}

void ScreenActions::HideTutorialHands() {
    TutorialHands::HideAll();
}

// Passes no level number on, so CurrentLevel must already hold the wanted level when this is
// called.
void ScreenActions::LoadCurrentLevel() {
    UiManager* ui = UiManager::Instance;
    if (!ui) return;
    ui->ClearPopup();
    ui->ShowPopup<PanelLoading>();
}

// Picks the furthest level reached but caps it at MAX_LEVEL, as progress can run past the end: if
// MAX_LEVEL were 100, a CurrentLevelMax of 101 would give 100. The choice is saved at once.
void ScreenActions::HomeLevelChoice() {
    SaveLoadData& data = SaveLoadData::Data;
    data.CurrentLevel = std::min(data.CurrentLevelMax, GameConfig::MAX_LEVEL);
    SaveLoadData::SaveData();
}

void ScreenActions::GoHome() {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic();
    UiManager* ui = UiManager::Instance;
    if (!ui) return;
    ui->ClearPopup();
    ui->ShowPopup<PanelHome>();
}

// Expects CurrentLevel to have moved on already, hence the minus one: after the first win it is 1
// and entry 0 is paid. A CurrentLevel of 0 gives index -1 and pays 0, as does an index past the
// table's end or a missing GameManager.
int ScreenActions::WonLevelCoins() {
    if (!GameManager::Instance) return 0;
    const auto& table = GameManager::Instance->Coin_Per_Level;
    const int index = SaveLoadData::Data.CurrentLevel - 1;
    if (index < 0 || static_cast<size_t>(index) >= table.size()) return 0;
    return table[static_cast<size_t>(index)];
}

std::string ScreenActions::ApplicationIdentifier() { return BuildSettings::Current().ApplicationIdentifier; }

std::string ScreenActions::PrivacyPolicyAddress() { return BuildSettings::Current().PrivacyPolicyAddress; }

// The two parts are joined with no separator, so LinkShare must end with whatever has to stand
// before the identifier.
std::string ScreenActions::StorePageAddress() {
    return GameConfig::LinkShare() + ApplicationIdentifier();
}

bool ScreenActions::OpenStorePage() {
    return OpenUrl::Open(StorePageAddress());
}

// The result of opening the page is not looked at: pressing the button is what sets IsRated.
void ScreenActions::RateGame() {
    OpenStorePage();
    SaveLoadData::Data.IsRated = true;
    SaveLoadData::SaveData();
}

void ScreenActions::ShareGame() {
    Share::ShareText(ShareText, ShareTitle, StorePageAddress());
}

GamePopup* ScreenActions::ShowPopupByName(const std::string& typeName) {
    UiManager* ui = UiManager::Instance;
    if (!ui) {
        Log::Error("popup \"" + typeName + "\": no popup manager in the scene");
        return nullptr;
    }
    const TypeDesc* type = Registry::FindByName(typeName);
    const TypeDesc* base = Registry::Find(typeid(GamePopup));
    // Checked before anything is created, so a misspelled name or a component that is not a
    // GamePopup is logged and leaves the current popup as it was.
    if (!type || !base || !type->IsA(*base)) {
        Log::Error("popup \"" + typeName + "\": not a popup type");
        return nullptr;
    }
    GamePopup* popup = nullptr;
    // An entry whose reference is empty counts as not found; a new popup is then built and
    // replaces it in the map.
    if (auto it = ui->gamePopups.find(typeName); it != ui->gamePopups.end() && it->second) {
        popup = it->second.Get();
    } else {
        Transform* parent = ui->gamePopupParent ? ui->gamePopupParent->transform() : ui->transform();
        // The type name doubles as the template name, so PanelWin is built from the template
        // PanelWin under the popup path. Renaming one without the other breaks the lookup.
        GameObject* go = Instantiate(Prefab{UiManager::POPUP_RESOURCE_PATH + typeName}, parent);
        popup = go ? go->GetComponent<GamePopup>() : nullptr;
        if (!popup) return nullptr;
        ui->gamePopups[typeName] = popup;
    }
    // Set before Show, so code that Show sets off already finds the new popup as the current one.
    ui->currentPopup = popup;
    ui->BringOverlayUnder(popup);
    popup->Show(popup, true, {}, {}, true);
    return popup;
}

}  // namespace tw
