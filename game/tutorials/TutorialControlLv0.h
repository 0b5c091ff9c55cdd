#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/tutorials/TutorialGestures.h"

namespace tw {

class TutorialHand;

// Level 0 teaches the hero's gestures: tap it (step 0), swipe left (1), walk to the level's marker
// (2, which calls SetCount(3)), swipe right (3). The hero's tap and swipe handlers move steps 0, 1
// and 3 on; between steps both gestures are off, so only the one the hand shows works.
class TutorialControlLv0 : public Behaviour {
public:
    static constexpr float FirstWait = 4.5f;   // seconds before the first step
    static constexpr float SwipeLeftWait = 3.0f;
    static constexpr float SwipeRightWait = 1.0f;
    static constexpr float EndWait = 0.68f;

    static inline TutorialControlLv0* instance = nullptr;
    bool isShowingTutorial = false;
    Ref<TutorialHand> tutorialHand;
    Ref<GameObject> hint;  // the level's written hint, shown until the hand takes over
    int32_t Count = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetCount(int32_t count);
    void StopTutorial();
    void ShowTutorial_Lv0();

    static void Reflect(TypeInfo<TutorialControlLv0>& t);

private:
    Sequence Steps();
    TutorialGestures gestures_;
};

}  // namespace tw
