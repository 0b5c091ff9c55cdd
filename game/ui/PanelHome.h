#pragma once
#include <any>

#include "game/ui/GamePopup.h"

namespace tw {

class SkeletonGraphic;
class Text;

// The hub: coin and piece balances, the hero in its skin, play, the map, the stores, decoration and
// the settings. The balances follow the bus while it lives.
class PanelHome : public GamePopup {
public:
    Ref<Text> TxtCoin;
    Ref<Text> TxtPiece;
    Ref<GameObject> IconSoundOff;
    Ref<SkeletonGraphic> skeletonAnimation;

    void ButtonPlay();
    void ButtonRate();
    void ButtonSound();
    void ButtonPolicy();
    void ButtonPanelCharacter();
    void ButtonPanelSettingHome();
    void ButtonPanelSelectLevel();
    void ButtonPanelDeco();
    void InitSkin(const std::any& obj = {});

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<PanelHome>& t);

private:
    void OnCoinChange(const std::any& param);
    void OnPieceChange(const std::any& param);
    bool listening_ = false;
};

// Flips the sound switch, saves, tells the sound manager, shows the off icon on every screen that
// has one while sound is off, and clicks (heard only when sound is now on).
void ToggleSound(GameObject* iconSoundOff);
// The off icon shows exactly while sound is off, from now and whenever ToggleSound changes it.
void ShowSoundIcon(GameObject* iconSoundOff);

}  // namespace tw
