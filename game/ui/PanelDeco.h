#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/GamePopup.h"

namespace tw {

class Text;

// The hero's room with the decorations owned so far. Coin decorations are bought and video
// decorations earned one at a time, in list order: the list offers the first of each kind not yet
// owned. Ownership lives only in the save record; the room and the offers are rebuilt from it.
class PanelDeco : public GamePopup {
public:
    Ref<GameObject> PanelDecoList;
    Ref<GameObject> PanelNoughEnoughtPieces;  // the not-enough-coins notice
    std::vector<Ref<GameObject>> LstDeco_RoomCoin;
    std::vector<std::string> LstIcon_RoomCoin;  // sprite names; the last part of the name is the title
    std::vector<int32_t> Price_Deco_Coin;
    std::vector<Ref<GameObject>> LstDeco_RoomAds;
    std::vector<std::string> LstIcon_RoomAds;
    // Child 0 the picture, child 1 the title, child 2 the buy button with its label as child 1.
    Ref<GameObject> ItemDecoList_Coin;
    Ref<GameObject> ItemDecoList_Ads;
    Ref<GameObject> BtnDecoList;
    Ref<Text> TxtPiece;  // the coin balance
    int32_t indexBtnCoin = 0;
    int32_t indexBtnAds = 0;

    // Shows the owned decorations in the room, and the list button while anything is left to get.
    void InitDecoActive();
    void InitButtonDeco_Coin();
    void InitButtonDeco_Ads();
    // "Place the " followed by the decoration's name: the sprite name after its last '/'.
    static std::string OfferTitle(const std::string& sprite);

    void ButtonShowPanelDecoList();
    void ButtonClosePanelDecoList();
    void ButtonContinuePanelNotEnoughtPieces();
    void ButtonBuy_Deco_Coin();
    void ButtonBuy_Deco_Ads();
    void ButtonBack();

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<PanelDeco>& t);

private:
    void OnCoinChange(const std::any& param);
    // Fills a list entry with the first decoration not owned in `owned`; -1 when all are owned.
    int OfferFirstMissing(GameObject* entry, const std::vector<int32_t>& owned,
                          const std::vector<std::string>& icons, bool coins);
    bool listening_ = false;
};

}  // namespace tw
