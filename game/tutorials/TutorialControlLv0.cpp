/*
 * Walks the player through the hero's gestures with an animated hand. SetCount moves Count from
 * outside; the Steps sequence notices the change in its frame loop, then sets up the hand and the
 * gestures for that step. Awake also publishes pointers to Count and isShowingTutorial through
 * HeroTutorials::Lv0, so that link has to be cleared before this object dies.
 */
#include "game/tutorials/TutorialControlLv0.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "game/hero/HeroTutorialLink.h"
#include "game/tutorials/TutorialHand.h"

namespace tw {

void TutorialControlLv0::Awake() {
    instance = this;
    HeroTutorials::Lv0 = {this, &isShowingTutorial, &Count};
}

void TutorialControlLv0::Start() { ShowTutorial_Lv0(); }

void TutorialControlLv0::OnDestroy() {
    if (instance == this) instance = nullptr;
    // Cleared only while it is still ours: a newer controller may have registered itself already.
    if (HeroTutorials::Lv0.owner.Get() == this) HeroTutorials::Lv0 = {};
}

void TutorialControlLv0::SetCount(int32_t count) {
    // A true result turns the gestures off until Steps has set up the next step.
    if (AdvanceStep(Count, count)) gestures_.Switch(false);
}

void TutorialControlLv0::StopTutorial() {
    isShowingTutorial = false;
    if (tutorialHand) tutorialHand->Hide();
    StopAllSequences();
}

void TutorialControlLv0::ShowTutorial_Lv0() {
    gestures_.Switch(false);
    StartSequence(Steps());
}

Sequence TutorialControlLv0::Steps() {
    TutorialHand* hand = tutorialHand.Get();
    if (!hand) co_return;
    hand->Hide();
    co_await Wait(FirstWait);
    Count = 0;
    isShowingTutorial = true;
    // seen starts at -1, which makes step 0 run; after that, a step's setup runs once per change
    // of Count.
    for (int32_t seen = -1;; co_await NextFrame()) {
        if (Count == seen) continue;
        seen = Count;
        if (Count == 0) {
            if (hint) hint->SetActive(false);
            hand->Show();
            hand->Click(PositionOf(nullptr) + Vector3{0, 0.4f, 0});
            gestures_.RayCaster(true);
        } else if (Count == 1 || Count == 3) {
            const int32_t step = Count;
            hand->Place(PositionOf(nullptr));
            hand->Hide();
            co_await Wait(step == 1 ? SwipeLeftWait : SwipeRightWait);
            // Count may have moved on during the wait; the new step is then set up on the next
            // frame, without showing this swipe.
            if (Count != step) continue;
            hand->Show();
            hand->Move({0, 0, 0}, {step == 1 ? -2.0f : 2.0f, 0, 0});
            gestures_.Switch(true);
        } else if (Count == 2) {
            gestures_.RayCaster(true);
            hand->Hide();
        } else {
            // Counts past 3 land here and end the lesson.
            gestures_.Switch(true);
            isShowingTutorial = false;
            hand->Hide();
            co_await Wait(EndWait);
            co_return;
        }
    }
}

void TutorialControlLv0::Reflect(TypeInfo<TutorialControlLv0>& t) {
    t.Field("isShowingTutorial", &TutorialControlLv0::isShowingTutorial)
        .Field("tutorialHand", &TutorialControlLv0::tutorialHand)
        .Field("hint", &TutorialControlLv0::hint)
        .Field("Count", &TutorialControlLv0::Count)
        .Op("SetCount", &TutorialControlLv0::SetCount)
        .Op("StopTutorial", &TutorialControlLv0::StopTutorial)
        .Op("ShowTutorial_Lv0", &TutorialControlLv0::ShowTutorial_Lv0);
}

REGISTER_COMPONENT(TutorialControlLv0);

}  // namespace tw
