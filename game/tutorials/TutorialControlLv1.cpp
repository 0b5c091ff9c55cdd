/*
 * Leads the player from the lever to the red button to the puzzle piece. Steps compares Count with
 * the last value it handled and, for a new one, enables the lever's or button's collider and
 * points the hand at the target. The hero is stopped at the start, and its trigger collider stays
 * off until the button step. HeroTutorials::Lv1 holds pointers into this object from Awake until
 * OnDestroy clears them.
 */
#include "game/tutorials/TutorialControlLv1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/SaveLoadData.h"
#include "game/hero/HeroController.h"
#include "game/hero/HeroTutorialLink.h"
#include "game/tutorials/TutorialHand.h"
#include "game/ui/TutorialHands.h"

namespace tw {
namespace {

void ColliderOn(const Ref<Transform>& t) {
    if (!t) return;
    if (auto* box = t->gameObject()->GetComponent<BoxCollider2D>()) box->SetEnabled(true);
}

}  // namespace

bool LevelOnePieceCollected() {
    const auto& pieces = SaveLoadData::Data.LstLevel_Pieces_active;
    // Index 1 is level one; a list too short to hold it counts as not collected.
    return pieces.size() > 1 && pieces[1] != 0;
}

void TutorialControlLv1::Awake() {
    instance = this;
    HeroTutorials::Lv1 = {this, &isShowingTutorial, &Count};
    if (tutorialHand) TutorialHands::Add(tutorialHand->gameObject());
}

void TutorialControlLv1::Start() { ShowTutorial_Lv1(); }

void TutorialControlLv1::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The link may already belong to a newer controller, which must keep it.
    if (HeroTutorials::Lv1.owner.Get() == this) HeroTutorials::Lv1 = {};
}

void TutorialControlLv1::SetCount(int32_t count) { AdvanceStep(Count, count); }

void TutorialControlLv1::StopTutorial() {
    isShowingTutorial = false;
    if (tutorialHand) tutorialHand->Hide();
    // Ends Steps at whatever wait it is in, so that it cannot bring the hand back.
    StopAllSequences();
}

void TutorialControlLv1::ShowTutorial_Lv1() {
    gestures_.Switch(false);
    StartSequence(Steps());
}

tw::HeroController* TutorialControlLv1::Hero() const {
    // The member HeroController hides the class of that name here, hence the tw:: prefix; the
    // result may be null, and the callers check it.
    return HeroController ? HeroController.Get() : tw::HeroController::Instance;
}

void TutorialControlLv1::HeroTrigger(bool on) {
    tw::HeroController* hero = Hero();
    if (hero && hero->_capsuleCollider2DTrigger) hero->_capsuleCollider2DTrigger->SetEnabled(on);
}

// Can run twice, at step 2 when there is no piece to show and again at step 3, so it does nothing
// but set end states.
void TutorialControlLv1::Finish() {
    gestures_.Switch(true);
    isShowingTutorial = false;
    if (tutorialHand) tutorialHand->Hide();
}

Sequence TutorialControlLv1::Steps() {
    TutorialHand* hand = tutorialHand.Get();
    if (!hand) co_return;
    HeroTrigger(false);
    if (tw::HeroController* hero = Hero())
        hero->AutoStop();
    co_await NextFrame();
    Count = 0;
    isShowingTutorial = true;
    co_await NextFrame();
    for (int32_t seen = -1;; co_await NextFrame()) {
        if (Count == seen) continue;
        seen = Count;
        if (Count == 0) {
            hand->Hide();
            hand->Place(PositionOf(SwitchLeverLv1.Get()));
            ColliderOn(SwitchLeverLv1);
            co_await Wait(LeverWait);
            hand->Show();
            hand->Click(PositionOf(SwitchLeverLv1.Get()));
            // The gestures were off since ShowTutorial_Lv1 and come back once the hand points at
            // the lever.
            gestures_.Switch(true);
        } else if (Count == 1) {
            ColliderOn(RedButtonLv1);
            // Undoes the HeroTrigger(false) at the start of Steps.
            HeroTrigger(true);
            hand->Hide();
            hand->Place(PositionOf(RedButtonLv1.Get()));
            co_await Wait(ButtonWait);
            // If the button was pressed within the 1.2 s, the hand is not shown for it; the loop
            // takes up the new step on the next frame.
            if (Count != 1) continue;
            hand->Show();
            hand->Click(PositionOf(RedButtonLv1.Get()));
            gestures_.Switch(true);
        } else if (Count == 2) {
            // A piece hidden by the level (none left to take there) is not pointed at either.
            if (LevelOnePieceCollected() || !PuzzlePieces || !PuzzlePieces->gameObject()->activeInHierarchy()) {
                Finish();  // and keep watching: the level may still call SetCount(3)
            } else {
                hand->Show();
                hand->Click(PositionOf(PuzzlePieces.Get()));
            }
        } else {
            Finish();
            co_await Wait(EndWait);
            co_return;
        }
    }
}

void TutorialControlLv1::Reflect(TypeInfo<TutorialControlLv1>& t) {
    t.Field("isShowingTutorial", &TutorialControlLv1::isShowingTutorial)
        .Field("tutorialHand", &TutorialControlLv1::tutorialHand)
        .Field("SwitchLeverLv1", &TutorialControlLv1::SwitchLeverLv1)
        .Field("RedButtonLv1", &TutorialControlLv1::RedButtonLv1)
        .Field("PuzzlePieces", &TutorialControlLv1::PuzzlePieces)
        .Field("HeroController", &TutorialControlLv1::HeroController)
        .Field("Count", &TutorialControlLv1::Count)
        .Op("SetCount", &TutorialControlLv1::SetCount)
        .Op("StopTutorial", &TutorialControlLv1::StopTutorial)
        .Op("ShowTutorial_Lv1", &TutorialControlLv1::ShowTutorial_Lv1);
}

REGISTER_COMPONENT(TutorialControlLv1);

}  // namespace tw
