#pragma once
#include <any>

#include "game/core/EventDispatcher.h"
#include "game/ui/GamePopup.h"

namespace tw {

class SkeletonGraphic;
class SkeletonPlayer;

// The loading overlay every level is entered through: it loads the level scene when shown and
// starts the level's bars when its animation ends.
class PanelLoading : public GamePopup {
public:
    Ref<SkeletonGraphic> skeletonAnimation;  // the hero picture shown while loading

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    // Called by the event at the end of the overlay's animation clip.
    void EndAnimationLoading();
    // Hero_Init_Skin listener; the parameter is ignored.
    void InitSkin(const std::any& obj);
    static void Reflect(TypeInfo<PanelLoading>& t);
};

// Dresses a hero picture in the worn skin: "skin" + IdSkinCharacter, set-up pose, animation re-applied.
void DressHeroPicture(SkeletonPlayer* picture);

// A screen's hero picture follows the worn skin: dressed now by the screen's InitSkin, and again on
// every Hero_Init_Skin until the screen stops following (when it is destroyed).
template <class Screen>
void FollowWornSkin(Screen* screen) {
    screen->InitSkin({});
    EventDispatcherExtension::AddListener(EventID::Hero_Init_Skin,
                                          EventListener::Of(screen, &Screen::InitSkin));
}
template <class Screen>
void StopFollowingWornSkin(Screen* screen) {
    EventDispatcherExtension::RemoveListener(EventID::Hero_Init_Skin,
                                             EventListener::Of(screen, &Screen::InitSkin));
}

// Picks the first screen of the main scene: the story at the very first start, else home.
class LoadingController : public Behaviour {
public:
    void Start() override;
    static void Reflect(TypeInfo<LoadingController>& t) { (void)t; }
};

}  // namespace tw
