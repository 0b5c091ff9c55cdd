#pragma once
#include "game/ui/GamePopup.h"

namespace tw {

// The story shown at the very first start instead of home; its animation ends in the home screen.
class PanelStory : public GamePopup {
public:
    // Called by the story animation when it ends.
    void EndAnimationLoading();
    void ButtonSkip();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeInfo<PanelStory>& t);
};

}  // namespace tw
