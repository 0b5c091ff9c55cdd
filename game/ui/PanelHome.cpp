/*
 * Draws the home screen from the save record and holds the sound switch shared with other screens.
 * Balances, hero skin and sound icon are read from SaveLoadData::Data each time they are drawn, so
 * the screen keeps no copy that could go stale. Start draws them once and subscribes to the change
 * events, whose handlers redraw; OnDestroy takes the subscriptions back. The sound icons sit in a
 * list outside any screen: ShowSoundIcon adds to it and ToggleSound walks it. The navigation
 * buttons click, then ask UiManager for a popup, and open nothing when there is no UiManager.
 */
#include "game/ui/PanelHome.h"

#include <algorithm>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/services/OpenUrl.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SaveLoadData.h"
#include "game/services/SoundManager.h"
#include "game/ui/PanelBars.h"
#include "game/ui/PanelLoading.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/ScreenActions.h"
#include "game/ui/UiManager.h"

namespace tw {

namespace {
// Every icon that has shown the sound switch, so that a change made on one screen shows at once on
// the others that stay open below it (home under its settings).
std::vector<Ref<GameObject>>& SoundIcons() {
    // Built at the first call and shared by all callers until the program ends, so entries can
    // outlast their screens and have to be tested before use.
    static std::vector<Ref<GameObject>> icons;
    return icons;
}
}  // namespace

// Sets the icon at once and remembers it for later toggles. A null icon is neither shown nor
// listed.
void ShowSoundIcon(GameObject* iconSoundOff) {
    if (!iconSoundOff) return;
    iconSoundOff->SetActive(!SaveLoadData::Data.IsSoundOn);
    auto& icons = SoundIcons();
    // Entries whose object is gone are dropped here, which keeps the list from growing as screens
    // come and go.
    std::erase_if(icons, [](const Ref<GameObject>& icon) { return !icon; });
    // An icon is listed once however often its screen is enabled; the comparison is by object
    // address.
    if (std::none_of(icons.begin(), icons.end(), [&](const Ref<GameObject>& icon) { return icon.Get() == iconSoundOff; }))
        icons.emplace_back(iconSoundOff);
}

// The flag is flipped and saved before anything reads it, since the sound manager call, the icons
// and the click that follow all have to see the new state.
void ToggleSound(GameObject* iconSoundOff) {
    SaveLoadData::Data.IsSoundOn = !SaveLoadData::Data.IsSoundOn;
    SaveLoadData::SaveData();
    if (SoundManager* sound = SoundManager::Instance()) sound->SettingSoundChanged();
    ShowSoundIcon(iconSoundOff);
    // Walks a copy: SetActive may run code that lists another icon, and growing the real vector
    // during the loop would invalidate its iterators.
    for (const Ref<GameObject>& icon : std::vector(SoundIcons()))
        if (GameObject* go = icon.Get()) go->SetActive(!SaveLoadData::Data.IsSoundOn);
    ScreenActions::Click();
}

// Runs at each showing, unlike Start, so the icon and the home music are brought up to date when
// the player returns from a level.
void PanelHome::OnEnable() {
    ShowSoundIcon(IconSoundOff.Get());
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PitchMusic(1);
        sound->PlayMusic(sound->HomeMusic);
        sound->UnmuteSound();
    }
}

// Subscribes to later changes only after drawing the present values.
void PanelHome::Start() {
    FollowWornSkin(this);
    // The handlers ignore their parameter and read the record, so an empty one is enough to fill
    // the labels before the first event arrives.
    OnCoinChange({});
    OnPieceChange({});
    EventDispatcherExtension::AddListener(EventID::Coin_Change,
                                          EventListener::Of(this, &PanelHome::OnCoinChange));
    EventDispatcherExtension::AddListener(EventID::Piece_Change,
                                          EventListener::Of(this, &PanelHome::OnPieceChange));
    ScreenActions::HomeLevelChoice();
    if (UiManager* ui = UiManager::Instance) {
        if (PanelTop* top = ui->PanelTop.Get()) top->InitStartGame();
        if (PanelBot* bot = ui->PanelBot.Get()) bot->InitPanelBot();
    }
    // Set once the subscriptions exist; OnDestroy tests it, so a screen destroyed before its Start
    // removes nothing.
    listening_ = true;
}

// Mirrors Start: a subscription added there needs its removal here, or the bus would keep a
// handler for a destroyed screen.
void PanelHome::OnDestroy() {
    if (!listening_) return;
    EventDispatcherExtension::RemoveListener(EventID::Coin_Change,
                                             EventListener::Of(this, &PanelHome::OnCoinChange));
    EventDispatcherExtension::RemoveListener(EventID::Piece_Change,
                                             EventListener::Of(this, &PanelHome::OnPieceChange));
    StopFollowingWornSkin(this);
}

void PanelHome::InitSkin(const std::any&) {
    DressHeroPicture(skeletonAnimation.Get());
}

void PanelHome::OnCoinChange(const std::any&) {
    if (Text* label = TxtCoin.Get()) label->SetText(std::to_string(SaveLoadData::Data.Coin));
}

void PanelHome::OnPieceChange(const std::any&) {
    if (Text* label = TxtPiece.Get()) label->SetText(std::to_string(SaveLoadData::Data.CountPieces));
}

void PanelHome::ButtonPlay() {
    ScreenActions::Click();
    ScreenActions::HomeLevelChoice();
    ScreenActions::Click();
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelLoading>();
}

void PanelHome::ButtonRate() {
    ScreenActions::Click();
    ScreenActions::RateGame();
}

// No click here, because ToggleSound clicks itself after the switch has changed.
void PanelHome::ButtonSound() {
    ToggleSound(IconSoundOff.Get());
}

void PanelHome::ButtonPolicy() {
    ScreenActions::Click();
    OpenUrl::Open(ScreenActions::PrivacyPolicyAddress());
}

void PanelHome::ButtonPanelCharacter() {
    ScreenActions::Click();
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelCharacterStore>();
}

void PanelHome::ButtonPanelSettingHome() {
    ScreenActions::Click();
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelSettingHome>({}, {}, false, true);
}

void PanelHome::ButtonPanelSelectLevel() {
    ScreenActions::Click();
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelSelectMap>();
}

void PanelHome::ButtonPanelDeco() {
    ScreenActions::Click();
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelDeco>();
}

// The strings are separate from the C++ names, so renaming a member leaves its registered name as
// it was.
void PanelHome::Reflect(TypeInfo<PanelHome>& t) {
    t.Base<GamePopup>()
        .Field("TxtCoin", &PanelHome::TxtCoin)
        .Field("TxtPiece", &PanelHome::TxtPiece)
        .Field("IconSoundOff", &PanelHome::IconSoundOff)
        .Field("skeletonAnimation", &PanelHome::skeletonAnimation)
        .Op("ButtonPlay", &PanelHome::ButtonPlay)
        .Op("ButtonRate", &PanelHome::ButtonRate)
        .Op("ButtonSound", &PanelHome::ButtonSound)
        .Op("ButtonPolicy", &PanelHome::ButtonPolicy)
        .Op("ButtonPanelCharacter", &PanelHome::ButtonPanelCharacter)
        .Op("ButtonPanelSettingHome", &PanelHome::ButtonPanelSettingHome)
        .Op("ButtonPanelSelectLevel", &PanelHome::ButtonPanelSelectLevel)
        .Op("ButtonPanelDeco", &PanelHome::ButtonPanelDeco);
}
REGISTER_COMPONENT(PanelHome);

}  // namespace tw
