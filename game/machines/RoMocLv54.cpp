/*
 * Moves a box gripper by timed tweens: Run goes out to PossX2, grips or releases there and returns
 * to PossX1, while MovePoosYBool raises or lowers it. Both refuse to start while isRunRomoc is set
 * and clear it when their motion ends, so the two do not overlap. The trigger handlers keep Wood
 * and haveWood up to date, and RoMocLock reads them at the far end to learn whether there is a box
 * to take.
 */
#include "game/machines/RoMocLv54.h"

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/machines/ClawParts.h"
#include "game/mechanisms/LockedObject.h"

namespace tw {

namespace {
constexpr float kSnapStep = 0.1f;

// Gives the object that owns the collider's body, so a collider on a child still leads to the box;
// one without a body stands for its own object. Enter stores this result and exit compares with
// it, so both must use the same mapping.
GameObject* BoxOf(Collider2D* c) {
    Rigidbody2D* body = c->attachedRigidbody();
    return body ? body->gameObject() : c->gameObject();
}
}  // namespace

void RoMocLv54::Awake() { audioSource = GetComponent<AudioSource>(); }

void RoMocLv54::OnTriggerEnter2D(Collider2D* other) {
    // The tag is read from the collider's own object, not from the body's, so a collider on a
    // child must carry the tag itself.
    if (!other || other->gameObject()->tag() != GameConfig::BoxWood) return;
    haveWood = true;
    Wood = BoxOf(other);
}

void RoMocLv54::OnTriggerExit2D(Collider2D* other) {
    if (!other || other->gameObject()->tag() != GameConfig::BoxWood) return;
    // A gripped box turns kinematic, which ends its contact without it having left the gripper.
    if (isLock && Wood.Get() == BoxOf(other)) return;
    // Wood keeps its old value here; haveWood tells whether that box is still in reach, which is
    // why RoMocLock tests both.
    haveWood = false;
}

Sequence RoMocLv54::RoMoclockCroutine() {
    claw::SetFingers(Hook2_1, Hook2_2, false, AngleBase);
    co_await Wait(kSnapStep);
    claw::SetFingers(Hook2_1, Hook2_2, true, AngleBase);
}

void RoMocLv54::RoMocLock() {
    // A snap still waiting would otherwise close the fingers in the middle of the new one.
    StopSequence(snap_);
    snap_ = StartSequence(RoMoclockCroutine());
    claw::SetFingers(Hook2_1, Hook2_2, true, AngleBase);
    GameObject* box = Wood.Get();
    // The fingers close even on nothing, but isLock is set only past this point, so an empty grip
    // leaves the gripper unlocked.
    if (!haveWood || !box) return;
    isLock = true;
    claw::PlayLocked();
    // A box with a LockedBody rides kinematic; a plain one is only parented, as the design has it.
    if (LockedObject* held = box->GetComponent<LockedObject>()) held->LockObject();
    // Without a Target the box hangs from the gripper itself and still follows its runs.
    box->transform()->SetParent(Target ? Target->transform() : transform(), true);
}

void RoMocLv54::RoMocUnlock() {
    isLock = false;
    claw::SetFingers(Hook2_1, Hook2_2, false, AngleBase);
    GameObject* box = Wood.Get();
    // The box stays in a local while the references are cleared; another trigger entry is needed
    // before the gripper can take a box again.
    Wood = nullptr;
    haveWood = false;
    if (!box) return;
    if (LockedObject* held = box->GetComponent<LockedObject>()) held->UnLockObject();
    // LockedBody already calls this in its UnLockObject, but a box without a LockedObject is let
    // go only here.
    claw::Drop(box);
}

void RoMocLv54::Run(bool grip) {
    if (isRunRomoc) return;
    isRunRomoc = true;
    // A gripper that already holds a box keeps its fingers shut on the way out.
    if (grip && !isLock) claw::SetFingers(Hook2_1, Hook2_2, false, AngleBase);
    claw::MotorOn(audioSource);
    Ref<RoMocLv54> self(this);
    TweenSequence* run = Tweens::CreateSequence();
    run->Append(Tweens::MoveLocalX(transform(), PossX2, timeMove)->SetEase(Ease::Linear))
        ->AppendCallback([self, grip] {
            if (!self) return;
            grip ? self->RoMocLock() : self->RoMocUnlock();
        })
        ->Append(Tweens::MoveLocalX(transform(), PossX1, timeMove)->SetEase(Ease::Linear))
        ->AppendCallback([self] {
            if (!self) return;
            claw::MotorOff(self->audioSource);
            // New runs are refused until this is cleared, so code that cuts a run short has to
            // clear it too.
            self->isRunRomoc = false;
        });
    run->SetTarget(transform());
    moveTweenerX = run;
}

void RoMocLv54::MovePoosYBool(bool up) {
    if (isRunRomoc) return;
    isRunRomoc = true;
    claw::MotorOn(audioSource);
    Ref<RoMocLv54> self(this);
    // timeMoveY is the whole duration, not seconds per unit, so a short lift takes as long as a
    // full one.
    moveTweener = Tweens::MoveLocalY(transform(), up ? PossY1 : PossY2, timeMoveY)->SetEase(Ease::Linear)->OnComplete([self] {
        if (!self) return;
        claw::MotorOff(self->audioSource);
        self->isRunRomoc = false;
    });
}

void RoMocLv54::Reflect(TypeInfo<RoMocLv54>& t) {
    t.Field("PossX1", &RoMocLv54::PossX1)
        .Field("PossX2", &RoMocLv54::PossX2)
        .Field("PossY1", &RoMocLv54::PossY1)
        .Field("PossY2", &RoMocLv54::PossY2)
        .Field("Hook2_1", &RoMocLv54::Hook2_1)
        .Field("Hook2_2", &RoMocLv54::Hook2_2)
        .Field("Target", &RoMocLv54::Target)
        .Field("HookBase", &RoMocLv54::HookBase)
        .Field("timeMove", &RoMocLv54::timeMove)
        .Field("timeMoveY", &RoMocLv54::timeMoveY)
        .Field("AngleBase", &RoMocLv54::AngleBase)
        .Field("haveWood", &RoMocLv54::haveWood)
        .Field("isLock", &RoMocLv54::isLock)
        .Field("isRunRomoc", &RoMocLv54::isRunRomoc)
        .Op("MovePoosXLock", &RoMocLv54::MovePoosXLock)
        .Op("MovePoosXUnLock", &RoMocLv54::MovePoosXUnLock)
        .Op("MovePoosYBool", &RoMocLv54::MovePoosYBool)
        .Op("RoMocLock", &RoMocLv54::RoMocLock)
        .Op("RoMocUnlock", &RoMocLv54::RoMocUnlock)
        .Op("RoMoclockCroutine", &RoMocLv54::RoMoclockCroutine);
}

REGISTER_COMPONENT(RoMocLv54);

}  // namespace tw
