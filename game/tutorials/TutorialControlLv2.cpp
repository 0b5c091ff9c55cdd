/*
 * Points the hand at one switch and ends once SetCount moves Count away from 0. Steps sets the
 * hand up once, allowing taps but no swipes, then compares Count in each frame until it changes
 * and gives the gestures back. Awake also registers the hand with TutorialHands.
 */
#include "game/tutorials/TutorialControlLv2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "game/tutorials/TutorialHand.h"
#include "game/ui/TutorialHands.h"

namespace tw {

void TutorialControlLv2::Awake() {
    instance = this;
    if (tutorialHand) TutorialHands::Add(tutorialHand->gameObject());
}

void TutorialControlLv2::Start() { ShowTutorial_Lv2(); }

void TutorialControlLv2::OnDestroy() {
    // A newer controller's pointer is left alone.
    if (instance == this) instance = nullptr;
}

void TutorialControlLv2::SetCount(int32_t count) {
    // The hand goes at once, before Steps sees the change; if Count stays the same, Steps does not
    // set the hand up again and it stays hidden.
    if (tutorialHand) tutorialHand->Hide();
    AdvanceStep(Count, count);
}

void TutorialControlLv2::StopTutorial() {
    isShowingTutorial = false;
    if (tutorialHand) tutorialHand->Hide();
    StopAllSequences();
}

void TutorialControlLv2::ShowTutorial_Lv2() {
    gestures_.Switch(false);
    StartSequence(Steps());
}

Sequence TutorialControlLv2::Steps() {
    TutorialHand* hand = tutorialHand.Get();
    if (!hand) co_return;
    Count = 0;
    isShowingTutorial = true;
    co_await NextFrame();
    // -1 differs from the starting 0, so the first pass sets up the pointing.
    for (int32_t seen = -1;; co_await NextFrame()) {
        if (Count == seen) continue;
        seen = Count;
        if (Count == 0) {
            hand->Hide();
            hand->Place(PositionOf(ButtonSwitch1Lv2.Get()));
            hand->Show();
            hand->Click(PositionOf(ButtonSwitch1Lv2.Get()));
            gestures_.RayCaster(true);  // taps only: a swipe would turn the hero away from the lesson
        } else {
            // Brings back the swipes, which step 0 left off.
            gestures_.Switch(true);
            isShowingTutorial = false;
            hand->Hide();
            co_await Wait(EndWait);
            co_return;
        }
    }
}

void TutorialControlLv2::Reflect(TypeInfo<TutorialControlLv2>& t) {
    t.Field("isShowingTutorial", &TutorialControlLv2::isShowingTutorial)
        .Field("tutorialHand", &TutorialControlLv2::tutorialHand)
        .Field("ButtonSwitch1Lv2", &TutorialControlLv2::ButtonSwitch1Lv2)
        .Field("Count", &TutorialControlLv2::Count)
        .Op("SetCount", &TutorialControlLv2::SetCount)
        .Op("StopTutorial", &TutorialControlLv2::StopTutorial)
        .Op("ShowTutorial_Lv2", &TutorialControlLv2::ShowTutorial_Lv2);
}

REGISTER_COMPONENT(TutorialControlLv2);

}  // namespace tw
