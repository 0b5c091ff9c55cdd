#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace tw {

// A level tutorial that moves on with the hero's tap and swipe (the tap-and-swipe lesson of level 0
// and the lever lesson of level 1). The tutorial controller links itself when it is created,
//   HeroTutorials::Lv0 = {this, &isShowingTutorial, &Count};
// and the hero acts on it only while that controller is alive, so levels without one pay nothing.
struct HeroTutorialLink {
    Ref<Behaviour> owner;
    bool* isShowingTutorial = nullptr;
    int32_t* Count = nullptr;

    // The tutorial is in the level and showing.
    bool Showing() const { return owner && isShowingTutorial && Count && *isShowingTutorial; }
};

// The two tutorials that listen to the hero.
struct HeroTutorials {
    static inline HeroTutorialLink Lv0;
    static inline HeroTutorialLink Lv1;
};

}  // namespace tw
