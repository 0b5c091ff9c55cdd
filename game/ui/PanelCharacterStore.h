#pragma once
#include <any>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"
#include "game/ui/GamePopup.h"

namespace tw {

class RectTransform;
class SkeletonGraphic;
class SkeletonPlayer;
struct PlayerData;
struct SkinData;
class Text;
class Transform;
class CharaterIDButton;

// Skin preview: the view in skin prefix + index, slots back to set-up, the animation state applied.
void PreviewSkin(SkeletonPlayer* view, const std::string& prefix, int idSkin);
// The catalogue entry of a skin, or null outside the catalogue.
const SkinData* SkinOf(int idSkin);
// The save record's state of a skin, or null outside the record's list.
PlayerData* SkinState(int idSkin);
// "watched/needed" for a video skin.
std::string VideoCount(int idSkin);
// Wears a skin: IdSkinCharacter, saved, Hero_Init_Skin posted so that every hero view re-dresses.
void WearSkin(int idSkin);

// The character store: every skin as a card on horizontal pages, a large preview of the selected
// one, wearing an owned skin, buying a coin skin and counting videos towards a video skin. The level
// behind it, if any, stands still while it is open.
class PanelCharacterStore : public GamePopup {
public:
    Ref<Transform> content;  // the pages; each page's children are cards
    Ref<SkeletonGraphic> skeletonGraphicSelect;
    Ref<GameObject> ButtonBuy;  // the store's buy area for the selected skin
    Ref<Text> TxtCoinPrice;
    Ref<GameObject> BuyCoin;
    Ref<Text> TxtAdsCount;
    Ref<GameObject> WatchAds;
    Ref<GameObject> Notification;  // not enough coins
    std::string Idle = "idle";
    std::string Walk = "walk";
    std::string Happy = "happy";
    std::string skin = "skin";
    int32_t idskinCharBtnBuy = 0;
    Ref<RectTransform> SelectButton;    // frame on the selected card
    Ref<RectTransform> IconSelectSkin;  // marker on the worn card
    Ref<CharaterIDButton> charaterIdButtonSelect;
    Ref<Text> TxtCountSinActive;
    Ref<Text> TxtCoin;

    void SelectButtonCharacter(int idCharacterSelect, CharaterIDButton* charaterIdButton);
    void ButtonBuySkinChar();
    void SetPossSelectButton(Transform* transParent);
    void SetPossIconSelectSkin(Transform* transParent, Transform* anchor);
    void UpdateCountSkin();
    void ButtonBack();
    // The notice's own button.
    void ButtonCloseNotification();
    // Every card in page order, numbered across pages; done by the set-up sequence when enabled.
    void InitCards();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<PanelCharacterStore>& t);

private:
    Sequence SetUpCards();
    void Unlock();
    void OnCoinChange(const std::any& param);
    bool listening_ = false;
};

// One skin's card in the store: a small view of the skin, its coin or video button, the new badge.
class CharaterIDButton : public Behaviour {
public:
    Ref<SkeletonGraphic> skeletonGraphic;
    Ref<GameObject> ButtonCoin;
    Ref<GameObject> IconNew;
    Ref<GameObject> ButtonAds;
    int32_t IdSkinCharacter = 0;
    Ref<Text> TxtCoinPrice;
    Ref<Text> TxtAdsCount;
    std::string skin = "skin";
    Ref<PanelCharacterStore> store;  // the store the card belongs to (set by the store)

    void InitButtonCharacterId(int idSkin, bool isAds);
    void ButtonCharacterId();
    void ButtonBuyCharacterId();
    // The card's skin was just unlocked: untinted, no buy buttons, the worn marker on it.
    void ActiveButtonSelect();

    static void Reflect(TypeInfo<CharaterIDButton>& t);
};

}  // namespace tw
