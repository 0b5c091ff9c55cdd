/*
 * Runs the skin store and its cards on top of two lists indexed by skin id: the catalogue (kind
 * and price) and the save record (status and videos watched). When the store opens it gives each
 * card an id, and a tap on a card goes back to the store, which previews the skin and either wears
 * it at once or sets up the buy area for it. Coin and video purchases both end in Unlock, which
 * updates the record, the card and the worn skin. The selected id and card are shared state
 * between selecting and buying, so a selection has to come before a purchase. The helpers at the
 * top also serve the skin offer popup.
 */
#include "game/ui/PanelCharacterStore.h"

#include <algorithm>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/ScreenActions.h"

namespace tw {

namespace {
// Half brightness at full alpha, laid on a card's picture while its skin is locked; white takes it
// off again.
const Color kLockedTint(0.5f, 0.5f, 0.5f, 1);

// An unset or dead reference is skipped, so callers need no check of their own before showing or
// hiding a widget.
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

void SetLabel(const Ref<Text>& label, const std::string& value) {
    if (Text* t = label.Get()) t->SetText(value);
}

// A negative StatusSkin means locked, 0 owned but still new, 1 owned and worn at least once. An id
// outside the save list counts as not owned.
bool Owned(int idSkin) {
    const PlayerData* state = SkinState(idSkin);
    return state && state->StatusSkin >= 0;
}

// The number is coins for a coin skin and videos to watch for a video skin; an id outside the
// catalogue gives 0.
int PriceOf(int idSkin) {
    const SkinData* data = SkinOf(idSkin);
    return data ? data->price : 0;
}

// An id outside the catalogue falls back to Free, the kind for which the buy code does nothing.
TypeSkin KindOf(int idSkin) {
    const SkinData* data = SkinOf(idSkin);
    return data ? data->typeSkin : TypeSkin::Free;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared with the skin offer

void PreviewSkin(SkeletonPlayer* view, const std::string& prefix, int idSkin) {
    if (!view || !view->valid()) return;  // not loaded yet, or its file is broken (logged when loaded)
    view->SetSkin(prefix + std::to_string(idSkin));
    // The reset has to stand between the skin change and ApplyState: done later, it would wipe the
    // pose the animation has just applied.
    view->SetSlotsToSetupPose();
    view->ApplyState();
}

// The result points into the catalogue list itself, and is null as well while no GameManager
// exists. Negative ids are turned away before the cast to an unsigned index.
const SkinData* SkinOf(int idSkin) {
    if (!GameManager::Instance || idSkin < 0) return nullptr;
    const auto& list = GameManager::Instance->characterSkinDataStore.LstData;
    return static_cast<size_t>(idSkin) < list.size() ? &list[static_cast<size_t>(idSkin)] : nullptr;
}

// Points straight into the save list, so writing through it changes the record, but nothing
// reaches storage until SaveData. Look it up again after a wait, as the video callbacks do,
// instead of keeping the pointer.
PlayerData* SkinState(int idSkin) {
    auto& list = SaveLoadData::Data.PlayerData;
    if (idSkin < 0 || static_cast<size_t>(idSkin) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(idSkin)];
}

// With 1 video watched and a price of 3 this gives "1/3"; a skin without a save entry counts as 0
// watched.
std::string VideoCount(int idSkin) {
    const PlayerData* state = SkinState(idSkin);
    return std::to_string(state ? state->CountWatchAds : 0) + "/" + std::to_string(PriceOf(idSkin));
}

// The id is stored before the event goes out, so a listener that reads the save data finds the new
// skin there. The save also writes whatever the caller changed in the record just before, which
// Unlock relies on.
void WearSkin(int idSkin) {
    SaveLoadData::Data.IdSkinCharacter = idSkin;
    SaveLoadData::SaveData();
    EventDispatcherExtension::PostEvent(EventID::Hero_Init_Skin);
}

// ---------------------------------------------------------------------------------------------
// The store

void PanelCharacterStore::OnEnable() {
    Time::timeScale = 0;  // the level behind, if any, stands still
    // Each opening starts from the worn skin, as the cards do, not from a skin looked at last time.
    SetShown(ButtonBuy, false);
    PreviewSkin(skeletonGraphicSelect.Get(), skin, SaveLoadData::Data.IdSkinCharacter);
    UpdateCountSkin();
    StartSequence(SetUpCards());
    ScreenActions::ShowBannerAdMob();
}

// The scale returns to 1 whatever it was before the store opened.
void PanelCharacterStore::OnDisable() {
    Time::timeScale = 1;
}

// The label is filled once by hand because the event reports only later changes. listening_
// records that the listener was added, so OnDestroy removes nothing if Start never ran.
void PanelCharacterStore::Start() {
    OnCoinChange({});
    EventDispatcherExtension::AddListener(EventID::Coin_Change,
                                          EventListener::Of(this, &PanelCharacterStore::OnCoinChange));
    listening_ = true;
    // The first time round the preview's skeleton loads after this screen is enabled.
    PreviewSkin(skeletonGraphicSelect.Get(), skin, SaveLoadData::Data.IdSkinCharacter);
}

void PanelCharacterStore::OnDestroy() {
    if (!listening_) return;
    EventDispatcherExtension::RemoveListener(EventID::Coin_Change,
                                             EventListener::Of(this, &PanelCharacterStore::OnCoinChange));
}

// The event's parameter is ignored and the amount read from the save data, which is why Start can
// pass an empty value.
void PanelCharacterStore::OnCoinChange(const std::any&) {
    SetLabel(TxtCoin, std::to_string(SaveLoadData::Data.Coin));
}

void PanelCharacterStore::UpdateCountSkin() {
    SetLabel(TxtCountSinActive,
             std::to_string(SaveLoadData::Data.CountSkin) + "/" + std::to_string(GameConfig::MAX_Skin));
}

// Real time: the store holds the time scale at 0.
Sequence PanelCharacterStore::SetUpCards() {
    co_await WaitReal(0.1f);
    if (SkeletonGraphic* preview = skeletonGraphicSelect.Get()) {
        // Idle plays once, then the queued Walk loops until a card is selected.
        preview->SetAnimation(Idle, false);
        preview->AddAnimation(Walk, true, 0);
    }
    InitCards();
}

// The number goes up only for children that carry the card component and runs on across pages:
// with 6 cards on the first page, the second page starts at id 6. The order of the cards in the
// scene therefore decides which skin each one shows.
void PanelCharacterStore::InitCards() {
    Transform* pages = content.Get();
    if (!pages) return;
    int n = 0;
    for (int p = 0; p < pages->childCount(); ++p) {
        Transform* page = pages->GetChild(p);
        for (int c = 0; c < page->childCount(); ++c) {
            auto* card = page->GetChild(c)->gameObject()->GetComponent<CharaterIDButton>();
            if (!card) continue;
            // Has to be set before the card is initialised, since the card of the worn skin uses
            // it to pull the frame and the marker onto itself.
            card->store = this;
            card->InitButtonCharacterId(n, KindOf(n) == TypeSkin::Ads);
            ++n;
        }
    }
}

// There is one frame for the whole store; moving it to a new parent is what takes it off the card
// selected before. Its position is set after the move because it is relative to the new parent.
void PanelCharacterStore::SetPossSelectButton(Transform* transParent) {
    RectTransform* frame = SelectButton.Get();
    if (!frame || !transParent) return;
    frame->transform()->SetParent(transParent, false);
    frame->SetAnchoredPosition({0, 25});
    frame->SetAsFirstSibling();  // behind the card's picture and buttons
}

void PanelCharacterStore::SetPossIconSelectSkin(Transform* transParent, Transform* anchor) {
    RectTransform* marker = IconSelectSkin.Get();
    if (!marker || !transParent) return;
    marker->transform()->SetParent(transParent, false);
    // The anchor is laid out in the same card (the new badge, hidden more often than not), so its
    // anchored place is its position there even before the layout has placed it.
    auto* place = anchor && anchor->parent() == transParent ? anchor->gameObject()->GetComponent<RectTransform>() : nullptr;
    // Copying the anchors is valid only when both share a parent, hence the check above. The
    // anchors go first, as the anchored position is measured from them. Any other anchor is
    // matched by world position instead, and without an anchor the marker keeps its local
    // placement.
    if (place) {
        marker->SetAnchors(place->anchorMin(), place->anchorMax());
        marker->SetAnchoredPosition(place->anchoredPosition());
    } else if (anchor) {
        marker->transform()->SetPosition(anchor->position());
    }
    marker->SetAsLastSibling();
}

// An owned skin is worn at once and the buy area goes away. A locked one is only previewed, and
// its id is kept for ButtonBuySkinChar while the buy area shows the control for its kind.
void PanelCharacterStore::SelectButtonCharacter(int idCharacterSelect, CharaterIDButton* charaterIdButton) {
    ScreenActions::Click();
    charaterIdButtonSelect = charaterIdButton;
    if (SkeletonGraphic* preview = skeletonGraphicSelect.Get()) {
        PreviewSkin(preview, skin, idCharacterSelect);
        preview->SetAnimation(Happy, false);
        preview->AddAnimation(Walk, true, 0);
        // The large preview is shown in full colour even when the skin is still locked and its
        // card is dimmed.
        preview->SetColor(Color::white());
    }
    if (Owned(idCharacterSelect)) {
        SetShown(ButtonBuy, false);
        WearSkin(idCharacterSelect);
        // The worn marker follows, so the cards agree with the preview.
        if (charaterIdButton)
            SetPossIconSelectSkin(charaterIdButton->transform(),
                                  charaterIdButton->IconNew ? charaterIdButton->IconNew->transform() : nullptr);
        return;
    }
    // ButtonBuySkinChar and Unlock work on this id together with charaterIdButtonSelect, so the
    // two have to describe the same card.
    idskinCharBtnBuy = idCharacterSelect;
    switch (KindOf(idCharacterSelect)) {
        case TypeSkin::Ads:
            SetShown(ButtonBuy, true);
            SetShown(BuyCoin, false);
            SetShown(WatchAds, true);
            SetLabel(TxtAdsCount, VideoCount(idCharacterSelect));
            break;
        case TypeSkin::Coin:
            SetShown(ButtonBuy, true);
            SetShown(BuyCoin, true);
            SetShown(WatchAds, false);
            SetLabel(TxtCoinPrice, std::to_string(PriceOf(idCharacterSelect)));
            break;
        case TypeSkin::Free:  // not obtainable here: nothing to buy
            SetShown(ButtonBuy, false);
            break;
    }
}

void PanelCharacterStore::ButtonBuySkinChar() {
    ScreenActions::Click();
    const int id = idskinCharBtnBuy;
    if (Owned(id)) return;  // unlocked already: counting on would count it twice
    const int price = PriceOf(id);
    switch (KindOf(id)) {
        case TypeSkin::Ads: {
            Ref<PanelCharacterStore> self(this);
            Ref<CharaterIDButton> card = charaterIdButtonSelect;
            // The id, price and card are captured by value because the selection can change while
            // the video runs, and the store itself may be gone when it ends.
            ScreenActions::ShowVideo([self, card, id, price] {
                PlayerData* state = SkinState(id);
                // Checked again after the video: if the skin was unlocked meanwhile, going on
                // would raise CountSkin a second time.
                if (!state || state->StatusSkin >= 0) return;
                ++state->CountWatchAds;
                // Saved before the widgets are touched, so a watched video counts even if the
                // store no longer exists.
                SaveLoadData::SaveData();
                if (PanelCharacterStore* store = self.Get()) SetLabel(store->TxtAdsCount, VideoCount(id));
                if (CharaterIDButton* c = card.Get()) SetLabel(c->TxtAdsCount, VideoCount(id));
                // With a price of 3, the video that lifts the count from 2 to 3 unlocks the skin.
                // A count already past the price passes as well.
                if (state->CountWatchAds >= price)
                    if (PanelCharacterStore* store = self.Get()) {
                        // Unlock reads these two fields, so they are put back to the skin the
                        // video was for, in case another card was selected since.
                        store->idskinCharBtnBuy = id;
                        store->charaterIdButtonSelect = card;
                        store->Unlock();
                    }
            });
            break;
        }
        case TypeSkin::Coin:
            // Holding exactly the price is enough: 500 coins buy a skin for 500, while 499 bring
            // up the notice and nothing is taken.
            if (SaveLoadData::Data.Coin < price) {
                SetShown(Notification, true);
                return;
            }
            SaveLoadData::AddCoin(-price);
            Unlock();
            break;
        case TypeSkin::Free:
            break;
    }
}

// Expects idskinCharBtnBuy and charaterIdButtonSelect to name a skin that is still locked; it
// doesn't check this itself, and a second call would count the skin twice.
void PanelCharacterStore::Unlock() {
    const int id = idskinCharBtnBuy;
    SetShown(ButtonBuy, false);
    if (SkeletonGraphic* preview = skeletonGraphicSelect.Get()) preview->SetSkin(skin + std::to_string(id));
    if (CharaterIDButton* card = charaterIdButtonSelect.Get()) card->ActiveButtonSelect();
    SaveLoadData& data = SaveLoadData::Data;
    ++data.CountSkin;
    UpdateCountSkin();
    // Set before WearSkin, whose save then writes the status, the raised count and the worn id
    // together.
    if (PlayerData* state = SkinState(id)) state->StatusSkin = 1;
    WearSkin(id);
}

void PanelCharacterStore::ButtonBack() {
    ScreenActions::Click();
    DefaultClosePopup();
}

void PanelCharacterStore::ButtonCloseNotification() {
    ScreenActions::Click();
    SetShown(Notification, false);
}

// charaterIdButtonSelect is not registered: it exists only at run time, filled by a card tap or by
// the video callback.
void PanelCharacterStore::Reflect(TypeInfo<PanelCharacterStore>& t) {
    t.Base<GamePopup>()
        .Field("content", &PanelCharacterStore::content)
        .Field("skeletonGraphicSelect", &PanelCharacterStore::skeletonGraphicSelect)
        .Field("ButtonBuy", &PanelCharacterStore::ButtonBuy)
        .Field("TxtCoinPrice", &PanelCharacterStore::TxtCoinPrice)
        .Field("BuyCoin", &PanelCharacterStore::BuyCoin)
        .Field("TxtAdsCount", &PanelCharacterStore::TxtAdsCount)
        .Field("WatchAds", &PanelCharacterStore::WatchAds)
        .Field("Notification", &PanelCharacterStore::Notification)
        .Field("Idle", &PanelCharacterStore::Idle)
        .Field("Walk", &PanelCharacterStore::Walk)
        .Field("Happy", &PanelCharacterStore::Happy)
        .Field("skin", &PanelCharacterStore::skin)
        .Field("idskinCharBtnBuy", &PanelCharacterStore::idskinCharBtnBuy)
        .Field("SelectButton", &PanelCharacterStore::SelectButton)
        .Field("IconSelectSkin", &PanelCharacterStore::IconSelectSkin)
        .Field("TxtCountSinActive", &PanelCharacterStore::TxtCountSinActive)
        .Field("TxtCoin", &PanelCharacterStore::TxtCoin)
        .Op("ButtonBuySkinChar", &PanelCharacterStore::ButtonBuySkinChar)
        .Op("ButtonBack", &PanelCharacterStore::ButtonBack)
        .Op("ButtonCloseNotification", &PanelCharacterStore::ButtonCloseNotification);
}
REGISTER_COMPONENT(PanelCharacterStore);

// ---------------------------------------------------------------------------------------------
// A card

void CharaterIDButton::InitButtonCharacterId(int idSkin, bool isAds) {
    IdSkinCharacter = std::min(idSkin, GameConfig::MAX_Skin - 1);
    SetShown(ButtonCoin, false);
    SetShown(ButtonAds, false);
    SkeletonGraphic* view = skeletonGraphic.Get();
    const PlayerData* state = SkinState(IdSkinCharacter);
    if (!state || state->StatusSkin < 0) {
        if (view) view->SetColor(kLockedTint);
        if (isAds) {
            SetShown(ButtonAds, true);
            SetLabel(TxtAdsCount, VideoCount(IdSkinCharacter));
        } else {
            SetShown(ButtonCoin, true);
            SetLabel(TxtCoinPrice, std::to_string(PriceOf(IdSkinCharacter)));
        }
        SetShown(IconNew, false);
    } else {
        if (view) view->SetColor(Color::white());
        // Only status 0, owned but not worn yet, shows the new badge.
        SetShown(IconNew, state->StatusSkin == 0);
        // Just the card of the worn skin claims the frame and the marker, so an opened store
        // starts with that card selected.
        if (PanelCharacterStore* s = store.Get(); s && IdSkinCharacter == SaveLoadData::Data.IdSkinCharacter) {
            s->SetPossSelectButton(transform());
            s->SetPossIconSelectSkin(transform(), IconNew ? IconNew->transform() : nullptr);
        }
    }
    PreviewSkin(view, skin, IdSkinCharacter);
}

void CharaterIDButton::ButtonCharacterId() {
    PanelCharacterStore* s = store.Get();
    if (!s) return;
    s->SetPossSelectButton(transform());
    s->SelectButtonCharacter(IdSkinCharacter, this);
}

// The selection has to come first: it stores the id and the card that ButtonBuySkinChar goes on to
// use.
void CharaterIDButton::ButtonBuyCharacterId() {
    PanelCharacterStore* s = store.Get();
    if (!s) return;
    ButtonCharacterId();
    s->ButtonBuySkinChar();
}

// Unlock calls this before it writes the new status, so the status read here is still the locked
// one; the badge is hidden for that value just as for 1.
void CharaterIDButton::ActiveButtonSelect() {
    const PlayerData* state = SkinState(IdSkinCharacter);
    SetShown(IconNew, state && state->StatusSkin == 0);
    SetShown(ButtonCoin, false);
    SetShown(ButtonAds, false);
    if (SkeletonGraphic* view = skeletonGraphic.Get()) view->SetColor(Color::white());
    if (PanelCharacterStore* s = store.Get())
        s->SetPossIconSelectSkin(transform(), IconNew ? IconNew->transform() : nullptr);
}

void CharaterIDButton::Reflect(TypeInfo<CharaterIDButton>& t) {
    t.Field("skeletonGraphic", &CharaterIDButton::skeletonGraphic)
        .Field("ButtonCoin", &CharaterIDButton::ButtonCoin)
        .Field("IconNew", &CharaterIDButton::IconNew)
        .Field("ButtonAds", &CharaterIDButton::ButtonAds)
        .Field("IdSkinCharacter", &CharaterIDButton::IdSkinCharacter)
        .Field("TxtCoinPrice", &CharaterIDButton::TxtCoinPrice)
        .Field("TxtAdsCount", &CharaterIDButton::TxtAdsCount)
        .Field("skin", &CharaterIDButton::skin)
        .Field("store", &CharaterIDButton::store)
        .Op("ButtonCharacterId", &CharaterIDButton::ButtonCharacterId)
        .Op("ButtonBuyCharacterId", &CharaterIDButton::ButtonBuyCharacterId);
}
REGISTER_COMPONENT(CharaterIDButton);

}  // namespace tw
