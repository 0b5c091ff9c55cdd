#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "game/tutorials/TutorialGestures.h"

namespace tw {

class TutorialHand;

// Level 2 teaches the slide switch: the hand presses on it until the switch, through its wired event,
// calls SetCount(1). Any call of SetCount puts the hand away, even one that does not advance.
class TutorialControlLv2 : public Behaviour {
public:
    static constexpr float EndWait = 0.68f;  // seconds

    static inline TutorialControlLv2* instance = nullptr;
    bool isShowingTutorial = false;
    Ref<TutorialHand> tutorialHand;
    Ref<Transform> ButtonSwitch1Lv2;
    int32_t Count = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetCount(int32_t count);
    void StopTutorial();
    void ShowTutorial_Lv2();

    static void Reflect(TypeInfo<TutorialControlLv2>& t);

private:
    Sequence Steps();
    TutorialGestures gestures_;
};

}  // namespace tw
