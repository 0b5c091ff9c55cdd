/*
 * Slides Bar between two local x positions; a glove's contact only sends it in, so the way out
 * needs a ChangInOutBool(false) call.
 */
#include "game/controls/GloveBar.h"

#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"

namespace tw {

void BarLv46::Awake() {
    if (Bar) possBar = Bar->transform()->localPosition();
}

void BarLv46::ChangInOutBool(bool t) {
    // The running slide is stopped first, or two tweens would both drive the same x. The new one
    // takes the full MoveTime from wherever Bar stands, so a shorter way is covered more slowly.
    barTween.Kill();
    if (!Bar) return;
    barTween = Tweens::MoveLocalX(Bar->transform(), t ? PossIn : PossOut, MoveTime)->SetEase(Ease::Linear);
}

void BarLv46::OnTriggerEnter2D(Collider2D* other) {
    if (other && other->gameObject()->tag() == GameConfig::Glover) ChangInOutBool(true);
}

void BarLv46::Reflect(TypeInfo<BarLv46>& t) {
    t.Field("PossIn", &BarLv46::PossIn)
        .Field("PossOut", &BarLv46::PossOut)
        .Field("Bar", &BarLv46::Bar)
        .Field("MoveTime", &BarLv46::MoveTime)
        .Field("NonTriggerHero", &BarLv46::NonTriggerHero)
        .Op("ChangInOutBool", &BarLv46::ChangInOutBool);
}

REGISTER_COMPONENT(BarLv46);

}  // namespace tw
