#include "game/machines/RoMocLv15.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/machines/ClawParts.h"
#include "game/mechanisms/LockedObject.h"

namespace tw {

namespace {
constexpr float kReleaseSettle = 0.5f;  // seconds after letting go before the claw is free again
constexpr float kSnapStep = 0.1f;       // seconds between the moves of an empty snap
constexpr float kHeadSwing = 2;         // degrees the head tilts when the carriage starts
constexpr float kProbeBelow = 0.4f;     // the probe box's centre under the head
}  // namespace

void RoMocLv15::Awake() {
    startPoss = transform()->localPosition();
    if (RopeLope) startPossRopeLope = RopeLope->transform()->localPosition();
    audioSource = GetComponent<AudioSource>();
}

float RoMocLv15::RopeY() const { return RopeLope ? RopeLope->transform()->localPosition().y : 0; }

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
        if (isLock || !kind || kind->tag() != tag) continue;
        LockedObject* caught = other->gameObject()->GetComponent<LockedObject>();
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
    heroContacts_ = std::max(0, heroContacts_ - 1);
    haveHero = heroContacts_ > 0;
}

bool RoMocLv15::HoldingHero() const {
    const HeroController* hero = HeroController::Instance;
    return isLock && hero && TargetHero && hero->transform()->parent() == TargetHero->transform();
}

void RoMocLv15::RoMocLock() {
    isLock = true;
    claw::SetFingers(Hook2_1, Hook2_2, true);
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
    StopSequence(unlock_);
    unlock_ = StartSequence(RoMocUnlockCroutine());
}

Sequence RoMocLv15::RoMocUnlockCroutine() {
    claw::SetFingers(Hook2_1, Hook2_2, false);
    if (isLock) {
        if (haveHero) {
            if (HeroController* hero = HeroController::Instance) {
                claw::Drop(hero->gameObject());
                hero->UnLockMove();
            }
        }
        // Forget what was let go, so that a later lock cannot snatch it back from afar.
        if (LockedObject* held = lockedObject.Get()) held->UnLockObject();
        lockedObject = nullptr;
        co_await Wait(kReleaseSettle);
        isLock = false;
        co_return;
    }
    co_await Wait(kSnapStep);
    claw::SetFingers(Hook2_1, Hook2_2, true);
    co_await Wait(kSnapStep);
    claw::SetFingers(Hook2_1, Hook2_2, false);
    co_await Wait(kSnapStep);
    claw::SetFingers(Hook2_1, Hook2_2, true);
}

void RoMocLv15::MovePoosXBool(bool toFirst) {
    if (isRunRomocY) return;
    isRunRomocX = true;
    moveTweenerX.Kill();
    const float target = toFirst ? PossX1 : PossX2;
    claw::MotorOn(audioSource);
    const float seconds = timeMoveX * std::fabs(transform()->localPosition().x - target);
    Ref<RoMocLv15> self(this);
    moveTweenerX = Tweens::MoveLocalX(transform(), target, seconds)->SetEase(Ease::Linear)->OnComplete([self] {
        if (!self) return;
        self->isRunRomocX = false;
        claw::MotorOff(self->audioSource);
    });
    claw::SwingHead(HookBase, AngleTweener, toFirst ? -kHeadSwing : kHeadSwing, seconds);
}

void RoMocLv15::MovePoosXFloat(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Vector3 at = transform()->localPosition();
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
    moveTweener = run;
}

void RoMocLv15::MoveYCheckRaycast(bool) {
    if (isLock || isRunRomocX || isRunRomocY || !RopeLope) return;
    moveYCheckRaycast = true;
    isRunRomocY = true;
    claw::SetFingers(Hook2_1, Hook2_2, false);
    claw::MotorOn(audioSource);
}

void RoMocLv15::RaiseRopeTo(float y, float seconds) {
    moveTweener.Kill();
    Ref<RoMocLv15> self(this);
    moveTweener = Tweens::MoveLocalY(RopeLope->transform(), y, seconds)->SetEase(Ease::Linear)->OnComplete([self] {
        if (!self) return;
        self->isRunRomocY = false;
        claw::MotorOff(self->audioSource);
    });
}

void RoMocLv15::Update() {
    if (!moveYCheckRaycast || !RopeLope) return;
    const float descended = std::fabs(RopeY() - startPossRopeLope.y);
    bool found = false;
    if (HookBase) {
        const Vector3 head = HookBase->transform()->position();
        found = static_cast<bool>(Physics2D::OverlapBox({head.x, head.y - kProbeBelow}, {1, 1}, 0, claw::MaskOf(LayerHit)));
    }
    if (found || descended >= DistanceMax || isLock) {
        moveYCheckRaycast = false;
        RaiseRopeTo(startPossRopeLope.y, descended * timeMove);
        return;
    }
    Vector3 at = RopeLope->transform()->localPosition();
    at.y -= SpeedMoveYRaycast * Time::deltaTime;
    RopeLope->transform()->SetLocalPosition(at);
}

void RoMocLv15::Reflect(TypeInfo<RoMocLv15>& t) {
    t.Field("PossX1", &RoMocLv15::PossX1)
        .Field("PossX2", &RoMocLv15::PossX2)
        .Field("PossY1", &RoMocLv15::PossY1)
        .Field("PossY2", &RoMocLv15::PossY2)
        .Field("DistanceMax", &RoMocLv15::DistanceMax)
        .Field("Hook2_1", &RoMocLv15::Hook2_1)
        .Field("Hook2_2", &RoMocLv15::Hook2_2)
        .Field("TargetHero", &RoMocLv15::TargetHero)
        .Field("RopeLope", &RoMocLv15::RopeLope)
        .Field("MachineDetail", &RoMocLv15::MachineDetail)
        .Field("HookBase", &RoMocLv15::HookBase)
        .Field("timeMove", &RoMocLv15::timeMove)
        .Field("timeMoveX", &RoMocLv15::timeMoveX)
        .Field("SpeedMoveYRaycast", &RoMocLv15::SpeedMoveYRaycast)
        .Field("haveHero", &RoMocLv15::haveHero)
        .Field("isLock", &RoMocLv15::isLock)
        .Field("isRunRomocX", &RoMocLv15::isRunRomocX)
        .Field("isRunRomocY", &RoMocLv15::isRunRomocY)
        .Field("LockedObject", &RoMocLv15::lockedObject)
        .Field("AddTagTrigger", &RoMocLv15::AddTagTrigger)
        .Field("moveYCheckRaycast", &RoMocLv15::moveYCheckRaycast)
        .Field("LayerHit", &RoMocLv15::LayerHit)
        .Field("isClick", &RoMocLv15::isClick)
        .Field("isFirtClick", &RoMocLv15::isFirtClick)
        .Op("MovePoosXBool", &RoMocLv15::MovePoosXBool)
        .Op("MovePoosXFloat", &RoMocLv15::MovePoosXFloat)
        .Op("MovePoos", &RoMocLv15::MovePoos)
        .Op("MoveYCheckRaycast", &RoMocLv15::MoveYCheckRaycast)
        .Op("RoMocLock", &RoMocLv15::RoMocLock)
        .Op("RoMocUnlock", &RoMocLv15::RoMocUnlock)
        .Op("RoMocUnlockCroutine", &RoMocLv15::RoMocUnlockCroutine);
}

REGISTER_COMPONENT(RoMocLv15);

}  // namespace tw
