#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace tw {

// The pointing hands of the level-1, level-2 and level-3 tutorials. Each of those tutorial
// controllers adds its hand when it is created,
//   TutorialHands::Add(tutorialHand->gameObject());
// so the bars and the end popups can put the hands away when the player leaves the level without
// knowing the controllers. Hands of unloaded levels read as gone and are skipped.
class TutorialHands {
public:
    static void Add(GameObject* hand);
    // Deactivates every hand still in a loaded level.
    static void HideAll();
    static size_t Count();

private:
    static inline std::vector<Ref<GameObject>> hands_;
};

}  // namespace tw
