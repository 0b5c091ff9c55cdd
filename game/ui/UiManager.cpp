/*
 * Creates popups on demand and keeps them in gamePopups under their type name. ShowPopup gets its
 * popup through Create, records it as currentPopup, restacks it with the overlay and then calls
 * its Show; HideCurrentPopup and ClearPopup act on that recorded popup and then forget it. Awake
 * settles which copy is Instance and whether video mode is on before Start acts on the mode.
 */
#include "game/ui/UiManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/services/NetworkReachability.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BuildSettings.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveLoadData.h"
#include "game/services/SoundManager.h"
#include "game/ui/PanelBars.h"
#include "game/ui/SuperImage.h"

namespace tw {

GamePopup* UiManager::Create(const std::string& key) {
    if (key.empty()) return nullptr;
    auto it = gamePopups.find(key);
    // An entry whose popup has been destroyed reads as empty; the popup is then created again and
    // replaces the entry below.
    if (it != gamePopups.end() && it->second) return it->second.Get();
    Transform* parent = gamePopupParent ? gamePopupParent->transform() : transform();
    GameObject* go = Instantiate(Prefab{POPUP_RESOURCE_PATH + key}, parent);
    if (!go) {
        Log::Error("popup \"" + key + "\" cannot be created");
        return nullptr;
    }
    auto* popup = go->GetComponent<GamePopup>();
    if (!popup) {
        Log::Error("template \"" + std::string(POPUP_RESOURCE_PATH) + key + "\" has no GamePopup on its root");
        return nullptr;
    }
    // Stored only after both checks have passed, so a failed key is tried again on the next
    // request.
    gamePopups[key] = popup;
    return popup;
}

void UiManager::BringOverlayUnder(GamePopup* popup) {
    // Later siblings draw in front, so the overlay must move first; in the reverse order it would
    // cover the popup.
    if (SuperImage* overlay = superImage.Get()) overlay->transform()->SetAsLastSibling();
    if (popup) popup->transform()->SetAsLastSibling();
}

void UiManager::HideCurrentPopup() {
    if (GamePopup* p = currentPopup.Get()) p->DefaultClosePopup();
    currentPopup = nullptr;
}

void UiManager::ClearPopup() {
    HideSuperImage();
    if (GamePopup* p = currentPopup.Get()) p->ClearAllPopup();
    currentPopup = nullptr;
}

void UiManager::ShowSuperImage() {
    if (SuperImage* overlay = superImage.Get()) overlay->gameObject()->SetActive(true);
}

void UiManager::HideSuperImage() {
    if (SuperImage* overlay = superImage.Get()) overlay->gameObject()->SetActive(false);
}

void UiManager::ButtonSound() {
    SaveLoadData::Data.IsSoundOn = !SaveLoadData::Data.IsSoundOn;
    // The flag is flipped and saved before the sound manager is told of the change.
    SaveLoadData::SaveData();
    SoundManager::Instance()->SettingSoundChanged();
}

void UiManager::ButtonMusic() {
    SaveLoadData::Data.IsMusicOn = !SaveLoadData::Data.IsMusicOn;
    SaveLoadData::SaveData();
    SoundManager::Instance()->SettingSoundChanged();
}

void UiManager::ButtonHideUi() {
    // Any alpha other than 0 counts as visible: 0.4 goes to 0, and the next press to 1. The
    // objects stay active throughout.
    if (CanvasGroup* group = canvasGroup.Get()) group->alpha = group->alpha == 0 ? 1.0f : 0.0f;
}

void UiManager::Awake() {
    // A later copy leaves before touching Instance, and OnDestroy clears Instance only for its
    // owner, so destroying the copy does not unset the manager in use.
    if (Instance && Instance != this) {
        Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    Engine::Get().DontDestroyOnLoad(gameObject());
    // The build setting can switch the mode on but not off, so a value of true set in the scene
    // stays.
    if (BuildSettings::Current().VideoCaptureMode) ModeQuayVideo = true;
}

void UiManager::Start() {
    if (EffectGetPuzzle) EffectGetPuzzle->SetActive(false);
    if (EffectGetPuzzleUi) EffectGetPuzzleUi->SetActive(false);
    if (!ModeQuayVideo) {
        // The hide button belongs to video mode, so it is put away in normal play.
        if (BtnHideUi) BtnHideUi->SetActive(false);
    } else {
        // Everything open for filming; written with the next save.
        SaveLoadData::Data.CurrentLevelMax = GameConfig::MAX_LEVEL - 1;
        SaveLoadData::Data.Coin = 9999;
        SaveLoadData::Data.CountPieces = 9999;
    }
}

void UiManager::Update() {
    if (GameObject* notice = NotInternet.Get()) {
        bool offline = !NetworkReachability::IsReachable();
        // Reachability is polled each frame, but SetActive is called only when the notice has to
        // change.
        if (notice->activeSelf() != offline) notice->SetActive(offline);
    }
}

void UiManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// gamePopups and currentPopup are left out because they are filled while the game runs, not set in
// the scene.
void UiManager::Reflect(TypeInfo<UiManager>& t) {
    t.Field("rootCanvas", &UiManager::rootCanvas)
        .Field("superImage", &UiManager::superImage)
        .Field("gamePopupParent", &UiManager::gamePopupParent)
        .Field("PanelTop", &UiManager::PanelTop)
        .Field("PanelBot", &UiManager::PanelBot)
        .Field("ratingPopupTemplate", &UiManager::ratingPopupTemplate)
        .Field("NotInternet", &UiManager::NotInternet)
        .Field("EffectGetPuzzle", &UiManager::EffectGetPuzzle)
        .Field("EffectGetPuzzleUi", &UiManager::EffectGetPuzzleUi)
        .Field("canvasTrans", &UiManager::canvasTrans)
        .Field("SizeScale", &UiManager::SizeScale)
        .Field("ModeQuayVideo", &UiManager::ModeQuayVideo)
        .Field("canvasGroup", &UiManager::canvasGroup)
        .Field("BtnHideUi", &UiManager::BtnHideUi)
        .Op("ButtonSound", &UiManager::ButtonSound)
        .Op("ButtonMusic", &UiManager::ButtonMusic)
        .Op("ButtonHideUi", &UiManager::ButtonHideUi)
        .Op("HideCurrentPopup", &UiManager::HideCurrentPopup)
        .Op("ClearPopup", &UiManager::ClearPopup);
}

REGISTER_COMPONENT(UiManager);

}  // namespace tw
