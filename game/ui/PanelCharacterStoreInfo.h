#pragma once
#include <cstdint>
#include <string>

#include "engine/flow/Sequence.h"
#include "game/ui/GamePopup.h"

namespace tw {

class SkeletonGraphic;
class Text;

// The skin offer after every fifth level: one video skin, with its videos watched so far, to be
// earned on the spot; once complete the player can wear it. Closing it opens the win popup.
class PanelCharacterStoreInfo : public GamePopup {
public:
    Ref<Text> TxtCountWatchAds;
    Ref<SkeletonGraphic> skeletonGraphicSelect;
    std::string Idle = "idle";
    std::string Happy = "happy";
    Ref<GameObject> AdsActive;  // the watch-video control
    Ref<GameObject> BtnSelect;  // the wear control, once the skin is earned
    std::string skin = "skin";
    int32_t _idSkinChar = 0;

    void InitDataPanelCharater(int IdSkinAds);
    // Watches a video towards the skin, or wears the skin once it is earned.
    void ButtonWatchAds();
    void ActiveSkinComplete();
    void ButtonNoThank();

    void OnEnable() override;
    static void Reflect(TypeInfo<PanelCharacterStoreInfo>& t);

private:
    Sequence Celebrate();
    void PlayHappyThenIdle();
    // This popup makes way for the win popup at once: a hide clip could not finish under it.
    void CloseToWinPopup();
};

}  // namespace tw
