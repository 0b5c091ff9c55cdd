#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace tw {

class TutorialHand;

// Level 3 teaches the steering wheel: the hand circles it, pressed, until the wheel's wired event
// calls SetCount(1). It holds no gesture back: turning the wheel is a drag, never a swipe or a tap.
class TutorialControlLv3 : public Behaviour {
public:
    static constexpr float EndWait = 0.68f;     // seconds
    static constexpr float CircleSpeed = 4.0f;  // radians per second

    static inline TutorialControlLv3* instance = nullptr;
    bool isShowingTutorial = false;
    Ref<TutorialHand> tutorialHand;
    Ref<Transform> SteeringWheelLv3;
    int32_t Count = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetCount(int32_t count);
    void StopTutorial();
    void ShowTutorial_Lv3();

    static void Reflect(TypeInfo<TutorialControlLv3>& t);

private:
    Sequence Steps();
};

}  // namespace tw
