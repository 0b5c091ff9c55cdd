#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "game/tutorials/TutorialGestures.h"

namespace tw {

class HeroController;
class TutorialHand;

// Level 1 teaches the level's controls in turn: the lever (step 0), the red button (1) and the
// puzzle piece (2). The lever and the red button start with their box colliders off and each is
// switched on when its step comes, so nothing can be pressed ahead of the hand. The level's wired
// events call SetCount; a piece collected on an earlier play skips its step.
class TutorialControlLv1 : public Behaviour {
public:
    static constexpr float LeverWait = 0.3f;   // seconds
    static constexpr float ButtonWait = 1.2f;
    static constexpr float EndWait = 0.68f;

    static inline TutorialControlLv1* instance = nullptr;
    bool isShowingTutorial = false;
    Ref<TutorialHand> tutorialHand;
    Ref<Transform> SwitchLeverLv1;
    Ref<Transform> RedButtonLv1;
    Ref<Transform> PuzzlePieces;
    Ref<tw::HeroController> HeroController;  // the level's hero when not set
    int32_t Count = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetCount(int32_t count);
    void StopTutorial();
    void ShowTutorial_Lv1();

    static void Reflect(TypeInfo<TutorialControlLv1>& t);

private:
    Sequence Steps();
    tw::HeroController* Hero() const;
    void HeroTrigger(bool on);
    void Finish();
    TutorialGestures gestures_;
};

// The level-1 puzzle piece was collected on an earlier play.
bool LevelOnePieceCollected();

}  // namespace tw
