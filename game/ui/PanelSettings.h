#pragma once
#include <any>

#include "game/ui/GamePopup.h"

namespace tw {

class SkeletonGraphic;
class Text;

// Settings over the home screen: sound, rate, back.
class PanelSettingHome : public GamePopup {
public:
    Ref<GameObject> IconSoundOff;
    Ref<SkeletonGraphic> skeletonAnimation;

    void ButtonSound();
    void ButtonRate();
    void ButtonBack();
    void InitSkin(const std::any& obj = {});

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<PanelSettingHome>& t);

private:
};

// Settings during a level. The level stands still (time scale 0) exactly while it is enabled.
class PanelSettingInGame : public GamePopup {
public:
    Ref<GameObject> IconSoundOff;
    Ref<Text> TxtLevel;  // the level number the player sees (CurrentLevel + 1)
    Ref<SkeletonGraphic> skeletonAnimation;

    void ButtonSound();
    void ButtonRePlay();
    void ButtonHome();
    void ButtonBack();
    void InitSkin(const std::any& obj = {});

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<PanelSettingInGame>& t);

private:
};

}  // namespace tw
