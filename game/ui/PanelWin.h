#pragma once
#include <any>

#include "game/ui/GamePopup.h"

namespace tw {

class SkeletonGraphic;
class Text;

// The end of a won level: pays the level's coins when it opens, doubles them for a rewarded video,
// and leads to the next level (with a full-screen ad from the third won level on) or the map.
class PanelWin : public GamePopup {
public:
    Ref<SkeletonGraphic> skeletonAnimation;  // the hero, celebrating in its skin
    Ref<Text> TxtCoin;
    Ref<Text> TxtCoinX2;  // on the video button

    void ButtonWatchAds();
    void ButtonNextLevel();
    void ButtonHome();
    void ButtonRate();
    void ButtonShare();
    void InitSkin(const std::any& obj);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<PanelWin>& t);

private:
};

}  // namespace tw
