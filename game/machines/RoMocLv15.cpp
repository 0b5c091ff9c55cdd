/*
 * Closes a rail claw on the hero or a tagged LockedObject that enters its trigger, and releases it
 * through a timed sequence. The trigger handler records the find in haveHero or lockedObject
 * before it calls RoMocLock, which reads them to choose what to hold. The isLock set there also
 * ends a probing descent through ProbeEndsEarly, and it stays set until the unlock sequence has
 * waited out its settle time. Rope runs start only when the claw is open and neither the rope nor
 * the carriage is on a run.
 */
#include "game/machines/RoMocLv15.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/machines/ClawParts.h"
#include "game/mechanisms/LockedObject.h"

namespace tw {

namespace {
constexpr float kReleaseSettle = 0.5f;  // seconds after letting go before the claw is free again
}  // namespace

void RoMocLv15::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    const std::string& tag = other->gameObject()->tag();
    if (tag == GameConfig::Hero) {
        // The hero has a body and a trigger capsule: the claw closes on the first of them.
        const bool already = haveHero && isLock;
        ++heroContacts_;
        haveHero = true;
        if (!already) RoMocLock();
        return;
    }
    for (const Ref<GameObject>& kind : AddTagTrigger) {
        // RoMocLock sets isLock, so after the first catch the remaining entries are skipped. The
        // listed objects serve only for their tags.
        if (isLock || !kind || kind->tag() != tag) continue;
        LockedObject* caught = other->gameObject()->GetComponent<LockedObject>();
        // The touching collider may sit on a child, in which case the LockedObject is looked for
        // beside the body it belongs to.
        if (!caught)
            if (Rigidbody2D* body = other->attachedRigidbody()) caught = body->GetComponent<LockedObject>();
        if (!caught) continue;
        lockedObject = caught;
        RoMocLock();
    }
}

void RoMocLv15::OnTriggerExit2D(Collider2D* other) {
    if (!other || other->gameObject()->tag() != GameConfig::Hero) return;
    // A held hero turns kinematic, which ends its contacts without it having left the claw.
    if (HoldingHero()) return;
    // With two colliders inside, the first exit takes the count from 2 to 1 and haveHero stays
    // true; the second brings it to 0. The clamp keeps an uncounted exit from making it negative.
    heroContacts_ = std::max(0, heroContacts_ - 1);
    haveHero = heroContacts_ > 0;
}

// isLock alone may also mean a caught object or an empty closed claw, so the hero's parent
// decides.
bool RoMocLv15::HoldingHero() const {
    const HeroController* hero = HeroController::Instance;
    return isLock && hero && TargetHero && hero->transform()->parent() == TargetHero->transform();
}

void RoMocLv15::RoMocLock() {
    isLock = true;
    claw::SetFingers(Hook2_1, Hook2_2, true);
    // The hero comes before a caught object when both are recorded.
    if (haveHero) {
        HeroController* hero = HeroController::Instance;
        if (!hero) return;
        claw::PlayLocked();
        claw::Hold(hero->gameObject(), TargetHero);
        hero->LockMoveAnimOff();
    } else if (LockedObject* held = lockedObject.Get()) {
        claw::PlayLocked();
        claw::Hold(held->gameObject(), TargetHero);
        held->LockObject();
    }
}

void RoMocLv15::RoMocUnlock() {
    // A second call during the settle time replaces the first and waits anew, so isLock clears
    // half a second after the last call.
    StopSequence(unlock_);
    unlock_ = StartSequence(RoMocUnlockCroutine());
}

Sequence RoMocLv15::RoMocUnlockCroutine() {
    if (!isLock) {
        co_await EmptySnap();
        co_return;
    }
    claw::SetFingers(Hook2_1, Hook2_2, false);
    if (haveHero) {
        if (HeroController* hero = HeroController::Instance) {
            claw::Drop(hero->gameObject());
            hero->UnLockMove();
        }
    }
    // Forget what was let go, so that a later lock cannot snatch it back from afar.
    if (LockedObject* held = lockedObject.Get()) held->UnLockObject();
    lockedObject = nullptr;
    // isLock is still true during this wait, so a tagged object just dropped is not caught again
    // on its way out and no rope run can start.
    co_await Wait(kReleaseSettle);
    isLock = false;
}

void RoMocLv15::MovePoosXFloat(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Vector3 at = transform()->localPosition();
    // With PossX1 = 2, PossX2 = 10 and t = 0.25 the carriage stands at 4, and the gear below at
    // 450 degrees.
    at.x = PossX1 + t * (PossX2 - PossX1);
    transform()->SetLocalPosition(at);
    if (MachineDetail) MachineDetail->transform()->SetLocalEulerAngles({0, 0, t * 1800});
}

void RoMocLv15::MovePoos(bool) {
    if (isLock || isRunRomocX || isRunRomocY || !RopeLope) return;
    isRunRomocY = true;
    claw::SetFingers(Hook2_1, Hook2_2, false);
    moveTweener.Kill();
    claw::MotorOn(audioSource);
    // Used for each leg: from 0 down to a PossY2 of -5 at a timeMove of 0.3, the rope takes 1.5 s
    // down and 1.5 s up.
    const float seconds = timeMove * std::fabs(RopeY() - PossY2);
    Ref<RoMocLv15> self(this);
    Transform* rope = RopeLope->transform();
    TweenSequence* run = Tweens::CreateSequence();
    run->Append(Tweens::MoveLocalY(rope, PossY2, seconds)->SetEase(Ease::Linear))
        ->Append(Tweens::MoveLocalY(rope, PossY1, seconds)->SetEase(Ease::Linear))
        ->AppendCallback([self] {
            if (!self) return;
            self->isRunRomocY = false;
            claw::MotorOff(self->audioSource);
        });
    run->SetTarget(rope);
    // Shares its handle with the rewind of a probe, so whichever rope motion comes next can kill
    // the one before.
    moveTweener = run;
}

void RoMocLv15::MoveYCheckRaycast(bool) {
    // Adds the carriage test that the base version lacks, so that a probe does not start during a
    // rail run.
    if (isLock || isRunRomocX || isRunRomocY || !RopeLope) return;
    StartProbe();
}

// The caught object is registered as "LockedObject" with a capital, unlike the member itself; a
// lookup by name needs that spelling.
void RoMocLv15::Reflect(TypeInfo<RoMocLv15>& t) {
    t.Base<RailClaw>()
        .Field("DistanceMax", &RoMocLv15::DistanceMax)
        .Field("MachineDetail", &RoMocLv15::MachineDetail)
        .Field("haveHero", &RoMocLv15::haveHero)
        .Field("isRunRomocX", &RoMocLv15::isRunRomocX)
        .Field("LockedObject", &RoMocLv15::lockedObject)
        .Field("AddTagTrigger", &RoMocLv15::AddTagTrigger)
        .Op("MovePoosXFloat", &RoMocLv15::MovePoosXFloat)
        .Op("MovePoos", &RoMocLv15::MovePoos)
        .Op("RoMocUnlockCroutine", &RoMocLv15::RoMocUnlockCroutine);
}

REGISTER_COMPONENT(RoMocLv15);

}  // namespace tw
