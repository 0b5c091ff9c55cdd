#pragma once
#include <any>
#include <cstdint>

#include "game/ui/GamePopup.h"

namespace tw {

class SkeletonGraphic;

// The end of a lost level: the hero leaves the view; replay (after a full-screen ad), skip the level
// for a rewarded video, or go to the map.
class PanelLose : public GamePopup {
public:
    Ref<SkeletonGraphic> skeletonAnimation;
    int32_t MinutesRemain = 0;
    int32_t SecondsRemain = 0;

    void ButtonRePlay();
    void ButtonNextLevel();
    void ButtonHome();
    void ButtonRate();
    void ButtonShare();
    // The reward of the skip: the next level (CurrentLevelMax stays), or the updating popup past 100.
    void SkipLevel();
    void InitSkin(const std::any& obj);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<PanelLose>& t);

private:
};

}  // namespace tw
