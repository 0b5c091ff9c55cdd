/*
 * Shows the room with the decorations owned so far and offers the next one for coins and the next
 * one for a video. Each kind has a save list in which 0 means missing and 1 owned, and the same
 * index picks the room object, the icon and, for coins, the price, so these lists have to keep the
 * same order. Opening the screen rebuilds everything from the save data. A purchase marks its
 * entry, saves, and then builds the next offer and refreshes the room.
 */
#include "game/ui/PanelDeco.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/ScreenActions.h"

namespace tw {

namespace {
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

// A null parent or an index past the last child gives null, so calls can be nested without checks
// in between.
GameObject* ChildOf(GameObject* parent, int index) {
    if (!parent || index >= parent->transform()->childCount()) return nullptr;
    return parent->transform()->GetChild(index)->gameObject();
}

void SetLabel(GameObject* go, const std::string& value) {
    if (Text* label = go ? go->GetComponent<Text>() : nullptr) label->SetText(value);
}

// Shows room object i exactly while entry i of the save list is 1.
void ShowOwned(const std::vector<Ref<GameObject>>& room, const std::vector<int32_t>& owned) {
    // Stops at the shorter list, so a save record and a room of different lengths do no harm; room
    // objects past the end of the save list keep the state they had.
    for (size_t i = 0; i < owned.size() && i < room.size(); ++i) SetShown(room[i], owned[i] == 1);
}

// Only 0 counts as missing, the same value OfferFirstMissing searches for.
bool AnyMissing(const std::vector<int32_t>& owned) {
    return std::find(owned.begin(), owned.end(), 0) != owned.end();
}
}  // namespace

void PanelDeco::OnEnable() {
    OnCoinChange({});
    SetShown(PanelDecoList, false);
    SetShown(PanelNoughEnoughtPieces, false);
    InitDecoActive();
    InitButtonDeco_Coin();
    InitButtonDeco_Ads();
    ScreenActions::ShowBannerAdMob();
}

// The listener is added once here rather than at each opening; OnDestroy removes it only if this
// has run.
void PanelDeco::Start() {
    OnCoinChange({});
    EventDispatcherExtension::AddListener(EventID::Coin_Change, EventListener::Of(this, &PanelDeco::OnCoinChange));
    listening_ = true;
}

void PanelDeco::OnDestroy() {
    if (!listening_) return;
    EventDispatcherExtension::RemoveListener(EventID::Coin_Change,
                                             EventListener::Of(this, &PanelDeco::OnCoinChange));
}

// Despite the label's name, the number shown is the save record's Coin, the same balance the coin
// offer is paid from.
void PanelDeco::OnCoinChange(const std::any&) {
    if (Text* label = TxtPiece.Get()) label->SetText(std::to_string(SaveLoadData::Data.Coin));
}

void PanelDeco::InitDecoActive() {
    const SaveLoadData& data = SaveLoadData::Data;
    ShowOwned(LstDeco_RoomCoin, data.LstDeco_Room_Coin);
    ShowOwned(LstDeco_RoomAds, data.LstDeco_Room_Ads);
    // The button that opens the offers disappears once neither list has a 0 left.
    SetShown(BtnDecoList, AnyMissing(data.LstDeco_Room_Coin) || AnyMissing(data.LstDeco_Room_Ads));
}

// A path such as "room/Sofa" becomes "Place the Sofa"; a name without a slash is used whole.
std::string PanelDeco::OfferTitle(const std::string& sprite) {
    const size_t slash = sprite.rfind('/');
    return "Place the " + (slash == std::string::npos ? sprite : sprite.substr(slash + 1));
}

// Fills an offer entry with the first decoration not owned and returns its index, or -1 with
// nothing to offer: for {1, 0, 0} it offers index 1. The entry's children are found by position (0
// the picture, 1 the title, and child 1 of child 2 the price), so reordering them in the scene
// breaks the offer.
int PanelDeco::OfferFirstMissing(GameObject* entry, const std::vector<int32_t>& owned,
                                 const std::vector<std::string>& icons, bool coins) {
    if (!entry) return -1;
    // Hidden up front, so that each early return below leaves no outdated offer on screen.
    entry->SetActive(false);
    const auto missing = std::find(owned.begin(), owned.end(), 0);
    if (missing == owned.end()) return -1;
    const size_t k = static_cast<size_t>(missing - owned.begin());
    // The save list may be longer than the authored lists (a newer record): nothing to offer there.
    if (k >= icons.size() || (coins && k >= Price_Deco_Coin.size())) return -1;
    if (GameObject* picture = ChildOf(entry, 0)) {
        if (auto* image = picture->GetComponent<Image>()) {
            image->SetSprite(icons[k]);
            // Comes after the sprite is set, because the native size is taken from the sprite.
            image->SetNativeSize();
        }
    }
    SetLabel(ChildOf(entry, 1), OfferTitle(icons[k]));
    SetLabel(ChildOf(ChildOf(entry, 2), 1), coins ? std::to_string(Price_Deco_Coin[k]) : "Watch");
    entry->SetActive(true);
    return static_cast<int>(k);
}

void PanelDeco::InitButtonDeco_Coin() {
    const int k = OfferFirstMissing(ItemDecoList_Coin.Get(), SaveLoadData::Data.LstDeco_Room_Coin, LstIcon_RoomCoin, true);
    // With nothing to offer the old index stays. After the last purchase it points at an entry
    // that is now 1, which ButtonBuy_Deco_Coin refuses.
    if (k >= 0) indexBtnCoin = k;
}

void PanelDeco::InitButtonDeco_Ads() {
    const int k = OfferFirstMissing(ItemDecoList_Ads.Get(), SaveLoadData::Data.LstDeco_Room_Ads, LstIcon_RoomAds, false);
    if (k >= 0) indexBtnAds = k;
}

void PanelDeco::ButtonShowPanelDecoList() {
    ScreenActions::Click();
    SetShown(PanelDecoList, true);
    SetShown(PanelNoughEnoughtPieces, false);
}

void PanelDeco::ButtonClosePanelDecoList() {
    ScreenActions::Click();
    SetShown(PanelDecoList, false);
}

void PanelDeco::ButtonContinuePanelNotEnoughtPieces() {
    ScreenActions::Click();
    SetShown(PanelNoughEnoughtPieces, false);
}

void PanelDeco::ButtonBuy_Deco_Coin() {
    ScreenActions::Click();
    SaveLoadData& data = SaveLoadData::Data;
    const size_t k = static_cast<size_t>(indexBtnCoin);
    // Nothing on offer (everything owned): the entry is hidden, so this comes only from a stray call.
    if (indexBtnCoin < 0 || k >= Price_Deco_Coin.size() || k >= data.LstDeco_Room_Coin.size() ||
        data.LstDeco_Room_Coin[k] != 0)
        return;
    const int price = Price_Deco_Coin[k];
    // Having exactly the price is enough. With 2 coins against a price of 3 the notice appears and
    // nothing changes.
    if (data.Coin < price) {
        SetShown(PanelNoughEnoughtPieces, true);
        return;
    }
    // The amount is lowered before the event is posted, since OnCoinChange reads the label's
    // number from the save data.
    data.Coin -= price;
    EventDispatcherExtension::PostEvent(EventID::Coin_Change);
    data.LstDeco_Room_Coin[k] = 1;
    if (k < LstDeco_RoomCoin.size()) SetShown(LstDeco_RoomCoin[k], true);
    // Saved once both the payment and the new entry are in the record, so this save holds them
    // together.
    SaveLoadData::SaveData();
    // The offer is rebuilt only after the entry is marked; earlier, the search would find the same
    // decoration again.
    InitButtonDeco_Coin();
    InitDecoActive();
    ButtonClosePanelDecoList();
}

// One video pays for one decoration; unlike the video skins, no count is kept.
void PanelDeco::ButtonBuy_Deco_Ads() {
    ScreenActions::Click();
    const size_t k = static_cast<size_t>(indexBtnAds);
    if (indexBtnAds < 0 || k >= SaveLoadData::Data.LstDeco_Room_Ads.size() ||
        SaveLoadData::Data.LstDeco_Room_Ads[k] != 0)
        return;
    Ref<PanelDeco> self(this);
    // The index is captured by value, so the reward goes to the decoration offered when the video
    // began, even if indexBtnAds changes meanwhile. The popup is held through a Ref because it may
    // be gone when the video ends.
    ScreenActions::ShowVideo([self, k] {
        PanelDeco* deco = self.Get();
        SaveLoadData& data = SaveLoadData::Data;
        if (!deco || k >= data.LstDeco_Room_Ads.size()) return;
        ScreenActions::Click();
        data.LstDeco_Room_Ads[k] = 1;
        if (k < deco->LstDeco_RoomAds.size()) SetShown(deco->LstDeco_RoomAds[k], true);
        SaveLoadData::SaveData();
        deco->InitButtonDeco_Ads();
        deco->InitDecoActive();
        deco->ButtonClosePanelDecoList();
    });
}

void PanelDeco::ButtonBack() {
    DefaultClosePopup();
}

// indexBtnCoin and indexBtnAds are registered like the other fields, but each opening overwrites
// them as long as there is something to offer.
void PanelDeco::Reflect(TypeInfo<PanelDeco>& t) {
    t.Base<GamePopup>()
        .Field("PanelDecoList", &PanelDeco::PanelDecoList)
        .Field("PanelNoughEnoughtPieces", &PanelDeco::PanelNoughEnoughtPieces)
        .Field("LstDeco_RoomCoin", &PanelDeco::LstDeco_RoomCoin)
        .Field("LstIcon_RoomCoin", &PanelDeco::LstIcon_RoomCoin)
        .Field("Price_Deco_Coin", &PanelDeco::Price_Deco_Coin)
        .Field("LstDeco_RoomAds", &PanelDeco::LstDeco_RoomAds)
        .Field("LstIcon_RoomAds", &PanelDeco::LstIcon_RoomAds)
        .Field("ItemDecoList_Coin", &PanelDeco::ItemDecoList_Coin)
        .Field("ItemDecoList_Ads", &PanelDeco::ItemDecoList_Ads)
        .Field("BtnDecoList", &PanelDeco::BtnDecoList)
        .Field("TxtPiece", &PanelDeco::TxtPiece)
        .Field("indexBtnCoin", &PanelDeco::indexBtnCoin)
        .Field("indexBtnAds", &PanelDeco::indexBtnAds)
        .Op("ButtonShowPanelDecoList", &PanelDeco::ButtonShowPanelDecoList)
        .Op("ButtonClosePanelDecoList", &PanelDeco::ButtonClosePanelDecoList)
        .Op("ButtonContinuePanelNotEnoughtPieces", &PanelDeco::ButtonContinuePanelNotEnoughtPieces)
        .Op("ButtonBuy_Deco_Coin", &PanelDeco::ButtonBuy_Deco_Coin)
        .Op("ButtonBuy_Deco_Ads", &PanelDeco::ButtonBuy_Deco_Ads)
        .Op("ButtonBack", &PanelDeco::ButtonBack);
}
REGISTER_COMPONENT(PanelDeco);

}  // namespace tw
