/*
 * Switches taps and swipes on or off for tutorials through the hero's ray caster and swipe
 * detector, and supplies the point a hand should show.
 */
#include "game/tutorials/TutorialGestures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/SwipeDetector.h"
#include "game/hero/HeroController.h"

namespace tw {

// Tries the remembered reference, then the static instance, then the hero's child. A failed search
// remembers nothing, so the next call searches again.
SwipeDetector* TutorialGestures::Detector() {
    if (swipe_) return swipe_.Get();
    SwipeDetector* found = SwipeDetector::instance();
    if (!found)
        if (HeroController* hero = HeroController::Instance)
            if (Transform* child = hero->transform()->Find("SwipeDetector"))
                found = child->gameObject()->GetComponent<SwipeDetector>();
    swipe_ = found;
    return found;
}

void TutorialGestures::RayCaster(bool on) { HeroController::SetRayCaster(on); }

void TutorialGestures::Swipes(bool on) {
    if (SwipeDetector* swipe = Detector()) swipe->SetEnabled(on);
}

void TutorialGestures::Switch(bool on) {
    RayCaster(on);
    Swipes(on);
}

// With neither a reference nor a hero the result is the origin.
Vector3 PositionOf(const Transform* t) {
    if (t) return t->position();
    if (HeroController* hero = HeroController::Instance) return hero->transform()->position();
    return {};
}

}  // namespace tw
