/*
 * Runs a one-step tutorial in which a hand circles a target until SetCount(1) arrives. Start
 * launches Steps, which polls Count once a frame, so SetCount just changes the number and the
 * running sequence reacts on a later pass. Awake publishes the instance and registers the hand
 * with TutorialHands.
 */
#include "game/tutorials/TutorialControlLv3.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "game/tutorials/TutorialGestures.h"
#include "game/tutorials/TutorialHand.h"
#include "game/ui/TutorialHands.h"

namespace tw {

void TutorialControlLv3::Awake() {
    instance = this;
    if (tutorialHand) TutorialHands::Add(tutorialHand->gameObject());
}

void TutorialControlLv3::Start() { StartSequence(Steps()); }

void TutorialControlLv3::OnDestroy() {
    // A newer instance may already have taken the pointer, so it is cleared just when it still
    // points here.
    if (instance == this) instance = nullptr;
}

void TutorialControlLv3::SetCount(int32_t count) { AdvanceStep(Count, count); }

void TutorialControlLv3::StopTutorial() {
    isShowingTutorial = false;
    if (tutorialHand) tutorialHand->Hide();
    StopAllSequences();
}

void TutorialControlLv3::ShowTutorial_Lv3() { StartSequence(Steps()); }

Sequence TutorialControlLv3::Steps() {
    TutorialHand* hand = tutorialHand.Get();
    if (!hand) co_return;
    hand->Hide();
    co_await NextFrame();
    Count = 0;
    isShowingTutorial = true;
    // seen starts at -1, so the first pass with Count 0 counts as a change and shows the hand.
    // Later passes with 0 are skipped, which keeps the circle from restarting each frame.
    for (int32_t seen = -1;; co_await NextFrame()) {
        if (Count == seen) continue;
        seen = Count;
        if (Count == 0) {
            hand->Show();
            hand->MoveCircle(PositionOf(SteeringWheelLv3.Get()), CircleSpeed);
        } else {
            isShowingTutorial = false;
            hand->Hide();
            co_await Wait(EndWait);
            co_return;
        }
    }
}

void TutorialControlLv3::Reflect(TypeInfo<TutorialControlLv3>& t) {
    t.Field("isShowingTutorial", &TutorialControlLv3::isShowingTutorial)
        .Field("tutorialHand", &TutorialControlLv3::tutorialHand)
        .Field("SteeringWheelLv3", &TutorialControlLv3::SteeringWheelLv3)
        .Field("Count", &TutorialControlLv3::Count)
        .Op("SetCount", &TutorialControlLv3::SetCount)
        .Op("StopTutorial", &TutorialControlLv3::StopTutorial)
        .Op("ShowTutorial_Lv3", &TutorialControlLv3::ShowTutorial_Lv3);
}

REGISTER_COMPONENT(TutorialControlLv3);

}  // namespace tw
