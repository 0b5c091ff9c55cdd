/*
 * Drives a carriage along its rail and a probing rope down and up again. MoveYCheckRaycast starts
 * a probe through StartProbe, Update lowers the rope a little each frame until the probe ends, and
 * a tween then winds it up. isRunRomocY stays set over the whole trip and refuses a second probe
 * and, by default, a rail run. Awake has to run first, because the rewind aims at the rope
 * position recorded there.
 */
#include "game/machines/RailClaw.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/machines/ClawParts.h"

namespace tw {

namespace {
constexpr float kSnapStep = 0.1f;    // seconds between the moves of an empty snap
constexpr float kHeadSwing = 2;      // degrees the head tilts when the carriage starts
constexpr float kProbeBelow = 0.4f;  // the probe box's centre under the head
}  // namespace

void RailClaw::Awake() {
    startPoss = transform()->localPosition();
    if (RopeLope) startPossRopeLope = RopeLope->transform()->localPosition();
    audioSource = GetComponent<AudioSource>();
}

float RailClaw::RopeY() const { return RopeLope ? RopeLope->transform()->localPosition().y : 0; }

void RailClaw::MovePoosXBool(bool toFirst) {
    if (!RailFree()) return;
    OnRailRun(true);
    moveTweenerX.Kill();
    const float target = toFirst ? PossX1 : PossX2;
    claw::MotorOn(audioSource);
    // timeMoveX is seconds per unit, so the speed does not depend on the start: at 1, a target 4
    // units away takes 4 s, and one already reached takes 0.
    const float seconds = timeMoveX * std::fabs(transform()->localPosition().x - target);
    // The callback may come after the claw is gone, so it holds a Ref and tests it instead of
    // capturing this.
    Ref<RailClaw> self(this);
    moveTweenerX = Tweens::MoveLocalX(transform(), target, seconds)->SetEase(Ease::Linear)->OnComplete([self] {
        if (!self) return;
        self->OnRailRun(false);
        claw::MotorOff(self->audioSource);
    });
    claw::SwingHead(HookBase, AngleTweener, toFirst ? -kHeadSwing : kHeadSwing, HeadSwingTime(seconds));
}

void RailClaw::MoveYCheckRaycast(bool) {
    // This test comes before the one for isLock, so a press during a rope run is ignored even when
    // the claw holds something.
    if (isRunRomocY || !RopeLope) return;
    if (isLock) {
        RoMocUnlock();
        return;
    }
    StartProbe();
}

void RailClaw::StartProbe() {
    // Two flags, because the descent ends before the motion does: this one covers the way down,
    // isRunRomocY lasts until the rope is wound up.
    moveYCheckRaycast = true;
    isRunRomocY = true;
    claw::SetFingers(Hook2_1, Hook2_2, false);
    claw::MotorOn(audioSource);
}

void RailClaw::Update() {
    if (!moveYCheckRaycast || !RopeLope) return;
    Transform* rope = RopeLope->transform();
    bool found = false;
    if (HookBase) {
        const Vector3 head = HookBase->transform()->position();
        found = static_cast<bool>(
            Physics2D::OverlapBox({head.x, head.y - kProbeBelow}, {1, 1}, 0, claw::MaskOf(LayerHit)));
    }
    // Serves both as the length given to ProbeEndsEarly and as the way back: 5 units at a timeMove
    // of 0.3 rewind in 1.5 s.
    const float descended = std::fabs(RopeY() - startPossRopeLope.y);
    if (!found && !ProbeEndsEarly(descended)) {
        Vector3 at = rope->localPosition();
        // At 3 units a second a frame of 0.02 s lowers the rope by 0.06, so a stop may come up to
        // one such step late.
        at.y -= SpeedMoveYRaycast * Time::deltaTime;
        rope->SetLocalPosition(at);
        return;
    }
    // From here the tween owns the rope; with the flag still set, Update would start the rewind
    // anew on the next frame.
    moveYCheckRaycast = false;
    moveTweener.Kill();
    Ref<RailClaw> self(this);
    moveTweener = Tweens::MoveLocalY(rope, startPossRopeLope.y, descended * timeMove)
                      ->SetEase(Ease::Linear)
                      ->OnComplete([self] {
                          if (!self) return;
                          self->isRunRomocY = false;
                          claw::MotorOff(self->audioSource);
                      });
}

// Opens at 0 s, closes at 0.1, opens at 0.2 and closes at 0.3, so the fingers end up closed while
// isLock is left as it was.
Sequence RailClaw::EmptySnap() {
    claw::SetFingers(Hook2_1, Hook2_2, false);
    co_await Wait(kSnapStep);
    claw::SetFingers(Hook2_1, Hook2_2, true);
    co_await Wait(kSnapStep);
    claw::SetFingers(Hook2_1, Hook2_2, false);
    co_await Wait(kSnapStep);
    claw::SetFingers(Hook2_1, Hook2_2, true);
}

void RailClaw::RestartSnap() {
    // A snap still under way is stopped first, or two sequences would set the same fingers against
    // each other.
    StopSequence(snap_);
    snap_ = StartSequence(EmptySnap());
}

// RoMocLock and RoMocUnlock are virtual, so registering them here is enough for a call through
// these entries to reach the derived claw's version.
void RailClaw::Reflect(TypeInfo<RailClaw>& t) {
    t.Field("PossX1", &RailClaw::PossX1)
        .Field("PossX2", &RailClaw::PossX2)
        .Field("PossY1", &RailClaw::PossY1)
        .Field("PossY2", &RailClaw::PossY2)
        .Field("Hook2_1", &RailClaw::Hook2_1)
        .Field("Hook2_2", &RailClaw::Hook2_2)
        .Field("TargetHero", &RailClaw::TargetHero)
        .Field("RopeLope", &RailClaw::RopeLope)
        .Field("HookBase", &RailClaw::HookBase)
        .Field("timeMove", &RailClaw::timeMove)
        .Field("timeMoveX", &RailClaw::timeMoveX)
        .Field("SpeedMoveYRaycast", &RailClaw::SpeedMoveYRaycast)
        .Field("isLock", &RailClaw::isLock)
        .Field("moveYCheckRaycast", &RailClaw::moveYCheckRaycast)
        .Field("isRunRomocY", &RailClaw::isRunRomocY)
        .Field("LayerHit", &RailClaw::LayerHit)
        .Field("isClick", &RailClaw::isClick)
        .Field("isFirtClick", &RailClaw::isFirtClick)
        .Op("MovePoosXBool", &RailClaw::MovePoosXBool)
        .Op("MoveYCheckRaycast", &RailClaw::MoveYCheckRaycast)
        .Op("RoMocLock", &RailClaw::RoMocLock)
        .Op("RoMocUnlock", &RailClaw::RoMocUnlock);
}

REGISTER_COMPONENT(RailClaw);

}  // namespace tw
