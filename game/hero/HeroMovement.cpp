// The hero's own physics step, walking, pushes, locks, and the tap and swipe that steer it.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/Screen.h"
#include "engine/input/SwipeDetector.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/hero/HeroTutorialLink.h"
#include "game/services/SoundManager.h"

namespace tw {

namespace {
constexpr float kLean = 0.1f;                // share of the remaining turn towards the ground each step
constexpr float kGroundBoxHeight = 0.55f;    // world units
constexpr float kFallLimit = -6.0f;          // falling faster than this stops the walk's sideways speed
constexpr float kJumpSoundSpeed = 4.0f;      // vertical speed that makes the next landing audible
constexpr float kPushEnd = 0.3f;             // seconds
constexpr float kDefaultSwipeLength = 0.5f;  // centimetres, when the level has no swipe detector

// The detector is looked up again on every call and may be absent, in which case just the ray
// caster is switched off.
void SwitchOffGestures() {
    HeroController::SetRayCaster(false);
    if (SwipeDetector* swipe = SwipeDetector::instance()) swipe->SetEnabled(false);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Physics step

void HeroController::FixedUpdate() {
    // A locked hero gets neither the lean nor the walking speed, so the zero velocity set by
    // StopAndLock is not overwritten from here.
    if (IsLock) return;
    Transform* t = transform();
    const Vector3 position = t->position();
    const float scaleX = t->localScale().x;
    CapsuleCollider2D* solid = _capsuleCollider2DCollision.Get();
    const Vector2 solidOffset = solid ? solid->offset() : Vector2::zero();
    const float solidWidth = solid ? solid->size().x : 0.0f;

    // Multiplying by scaleX mirrors the collider's offset with the facing: an offset of 0.2 puts
    // the probe at x + 0.2 for scale 1 and at x - 0.2 for scale -1.
    possHit = {position.x + solidOffset.x * scaleX, position.y};
    const float angle = t->eulerAngles().z;
    const RaycastHit2D ground =
        Physics2D::OverlapBox(possHit, {solidWidth * 0.5f, kGroundBoxHeight}, angle, layerHitCast);
    // A surface counts as ground only if its normal points upwards. Over a gap, or against a wall
    // or ceiling, the target is straight up, so the hero rights itself.
    const Vector3 target =
        (ground && ground.normal.y > 0) ? Vector3(ground.normal.x, ground.normal.y, 0) : Vector3(0, 1, 0);
    const Vector3 up = t->up();
    // Each step closes a tenth of the gap, so with an unchanged target about 35% of it is left
    // after ten steps (0.9 to the tenth power). This smooths the turn where the slope changes
    // abruptly.
    t->SetUp(up + (target - up) * kLean);

    // The lean above still runs for a dead, winning or pushed hero; just the walking part ends
    // here. IsJump keeps walking speed from replacing a push until PushEnd clears it.
    if (IsDie() || isWin_ || IsJump || !heroRigidbody) return;
    currentVelocity = heroRigidbody->velocity();
    // OnCollisionEnter2D tests this stored flag instead of measuring the speed at contact. Rising
    // and falling both count, from exactly 4 upwards.
    activeSoundJump = std::fabs(currentVelocity.y) >= kJumpSoundSpeed;
    if (IsRun) {
        SetMaterial(ms0);
        // The sign of scaleX is the walking direction and its size scales the speed: speedHero 3
        // with scale -1 gives -3. At a vertical speed of -6 the hero still walks; at -6.1 x
        // becomes 0 and it drops straight down.
        currentVelocity.x = currentVelocity.y >= kFallLimit ? speedHero * scaleX : 0.0f;
    }
    heroRigidbody->SetVelocity(currentVelocity);
}

// ---------------------------------------------------------------------------------------------
// Walking

void HeroController::AutoRun() {
    // Sets IsRun outright where a tap toggles it, so a repeated call keeps the hero walking.
    // FixedUpdate then supplies the speed.
    if (IsDie() || isWin_ || IsLock) return;
    IsRun = true;
    SetMaterial(ms0);
    ChangeState(tw::HeroState::Walk);
}

// IsRun is cleared as well as the sideways speed, otherwise the next FixedUpdate would set the
// walking speed again. The state is not changed here.
void HeroController::AutoStop() {
    if (IsDie() || isWin_ || IsLock) return;
    IsRun = false;
    SetMaterial(ms1);
    StopSideways();
}

void HeroController::SetGravityScaleHero(float g) {
    if (heroRigidbody) heroRigidbody->SetGravityScale(g);
}

// ---------------------------------------------------------------------------------------------
// Pushes. The velocity goes on even when the state change is refused: a dead hero can still be
// thrown.

void HeroController::AddForce(Vector2 v) {
    // This push adds to the present velocity, where the AddForceFriction variants replace it: (2,
    // 0) pushed by (0, 5) becomes (2, 5). IsJump holds FixedUpdate off the velocity until PushEnd.
    IsRun = false;
    IsJump = true;
    if (heroRigidbody) SetVelocity(heroRigidbody->velocity() + v);
    currentVelocity = v;
    ChangeState(tw::HeroState::Stun);
    PlayJumpSound();
    RestartPushEnd();
}

// Replaces the velocity, so the throw is the same however the hero was moving before.
void HeroController::AddForceFriction(Vector2 v) {
    IsRun = false;
    IsJump = true;
    SetVelocity(v);
    currentVelocity = v;
    ChangeState(tw::HeroState::Stun);
    PlayJumpSound();
    RestartPushEnd();
}

void HeroController::AddForceFrictionAnimOff(Vector2 v) {
    IsRun = false;
    IsJump = true;
    // Curled up first: entering Off stops the hero sideways, which would take the throw's x away.
    ChangeState(tw::HeroState::Off);
    SetVelocity(v);
    currentVelocity = v;
    PlayJumpSound();
    RestartPushEnd();
}

// Neither raises IsJump nor starts the push timer, so FixedUpdate keeps tracking the velocity and
// ms0 stays on until another call changes the material.
void HeroController::AddForceFriction0(Vector2 v) {
    IsRun = false;
    SetMaterial(ms0);
    SetVelocity(v);
    currentVelocity = v;
    ChangeState(tw::HeroState::Stun);
    PlayJumpSound();
}

// Leaves IsJump and a running push timer alone, so a push begun shortly before still ends through
// PushEnd.
void HeroController::AddForceTeleportZero() {
    IsRun = false;
    SetMaterial(ms1);
    SetVelocity(Vector2::zero());
    currentVelocity = Vector2::zero();
    ChangeState(tw::HeroState::Idle2);
}

// The old timer is stopped first so that it cannot cut a newer push short: pushes at 0 s and 0.2 s
// end together at 0.5 s, not at 0.3 s.
void HeroController::RestartPushEnd() {
    StopSequence(IsJumpFalse);
    IsJumpFalse = StartSequence(PushEnd());
}

// A push ends by time, not by landing. IsJump is cleared even if the change to Idle2 is refused,
// so FixedUpdate gets the velocity back either way.
Sequence HeroController::PushEnd() {
    co_await Wait(kPushEnd);
    SetMaterial(ms1);
    ChangeState(tw::HeroState::Idle2);
    IsJump = false;
}

// ---------------------------------------------------------------------------------------------
// Locks: body kind, velocity, material, state, flags.

// Every lock stops the hero where it is, gripping, in a standing state, and takes control away.
void HeroController::StopAndLock(bool kinematic, tw::HeroState state) {
    // With kinematic false the body type is left as it was, so a dynamic body can still be moved
    // by gravity and contacts while locked.
    if (kinematic && heroRigidbody) heroRigidbody->SetBodyType(RigidbodyType2D::Kinematic);
    SetVelocity(Vector2::zero());
    currentVelocity = Vector2::zero();
    SetMaterial(ms1);
    ChangeState(state);
    IsRun = false;
    IsLock = true;
}

// Pairs with UnLockPipe, which also clears whatever speed the body gained during the lock.
void HeroController::LockPipeActive() {
    StopAndLock(false, tw::HeroState::Off);
}
// The kinematic body lets a carrier place the hero without gravity pulling against it;
// PipeTeleportLv5 does so and releases it with UnLockMove.
void HeroController::LockMoveAnimOff() {
    StopAndLock(true, tw::HeroState::Off);
}
void HeroController::LockMoveAnimIdle() {
    StopAndLock(true, tw::HeroState::Idle2);
}

// IsRun stays false after the lock, so the hero stands until a tap or AutoRun starts it again.
void HeroController::UnLockMove() {
    if (heroRigidbody) heroRigidbody->SetBodyType(RigidbodyType2D::Dynamic);
    SetMaterial(ms1);
    IsLock = false;
}

void HeroController::UnLockPipe() {
    if (heroRigidbody) heroRigidbody->SetBodyType(RigidbodyType2D::Dynamic);
    SetVelocity(Vector2::zero());
    currentVelocity = Vector2::zero();
    SetMaterial(ms1);
    IsLock = false;
}

// ---------------------------------------------------------------------------------------------
// Touch

void HeroController::OnPointerDown(const PointerEventData& e) {
    // Only the position is kept here, because a tap and a swipe can be told apart only on release.
    firstPressPos = e.position;
}

// A tap toggles walking on release. The end position is stored before the checks because
// IsDragRelease reads it.
void HeroController::OnPointerUp(const PointerEventData& e) {
    secondPressPos = e.position;
    if (IsDie() || isWin_ || IsLock || IsDragRelease()) return;
    // The old value is saved because IsRun is flipped before the material and state are chosen
    // from it.
    const bool wasRunning = IsRun;
    IsRun = !IsRun;
    SetMaterial(wasRunning ? ms1 : ms0);
    ChangeState(wasRunning ? tw::HeroState::Off : tw::HeroState::Walk);
    TapTutorialSteps();
}

// Asking the level's own detector keeps tap and swipe on one threshold, so a drag it counts as a
// swipe does not also toggle walking.
bool HeroController::IsDragRelease() const {
    if (SwipeDetector* swipe = SwipeDetector::instance())
        return swipe->IsSwipe(firstPressPos, secondPressPos);
    // Pixels are converted to centimetres so that the limit is the same finger travel on any
    // screen density: at 100 dots per centimetre, 50 pixels is already a swipe.
    return Vector2::Distance(firstPressPos, secondPressPos) / Screen::DotsPerCentimetre() >=
           kDefaultSwipeLength;
}

// Lv1 is considered only while Lv0 is not showing. A tap moves Lv0 from 0 to 1, and Lv1 from 0 to
// 1 or from 3 to 4; at other counts it changes nothing here.
void HeroController::TapTutorialSteps() {
    HeroTutorialLink& lv0 = HeroTutorials::Lv0;
    HeroTutorialLink& lv1 = HeroTutorials::Lv1;
    if (lv0.Showing()) {
        if (*lv0.Count == 0) {
            *lv0.Count = 1;
            SwitchOffGestures();
        }
    } else if (lv1.Showing()) {
        if (*lv1.Count == 0) {
            *lv1.Count = 1;
            SwitchOffGestures();
            if (_capsuleCollider2DTrigger) _capsuleCollider2DTrigger->SetEnabled(false);
        } else if (*lv1.Count == 3) {
            *lv1.Count = 4;
            SwitchOffGestures();
        }
    }
}

// Changes just the sign of the x scale, which FixedUpdate also reads as the walking direction.
// Within 0.001 units the facing is kept, so a target right at the hero does not flip it.
void HeroController::FaceTowards(float worldX) {
    Transform* t = transform();
    const float dx = worldX - t->position().x;
    if (std::fabs(dx) < 1e-3f) return;
    Vector3 scale = t->localScale();
    scale.x = dx > 0 ? std::fabs(scale.x) : -std::fabs(scale.x);
    t->SetLocalScale(scale);
}

// A swipe turns the hero without starting or stopping the walk: a walking hero reverses, a
// standing one only faces about. Other directions leave before the tutorial is touched.
void HeroController::OnSwipe(SwipeDirection direction, Vector2) {
    if (IsDie() || isWin_ || IsLock) return;
    Transform* t = transform();
    Vector3 scale = t->localScale();
    if (direction == SwipeDirection::Right) {
        scale.x = std::fabs(scale.x);
    } else if (direction == SwipeDirection::Left) {
        scale.x = -std::fabs(scale.x);
    } else {
        return;
    }
    t->SetLocalScale(scale);

    HeroTutorialLink& lv0 = HeroTutorials::Lv0;
    if (!lv0.Showing()) return;
    // The lesson accepts a left swipe at count 1 and a right swipe at count 3. Any other swipe
    // still turns the hero but leaves the count alone.
    const bool advanced = (direction == SwipeDirection::Right && *lv0.Count == 3) ||
                          (direction == SwipeDirection::Left && *lv0.Count == 1);
    if (!advanced) return;
    *lv0.Count = direction == SwipeDirection::Right ? 4 : 2;
    SwitchOffGestures();
}

// ---------------------------------------------------------------------------------------------
// Sounds of landing and jumping

void HeroController::OnCollisionEnter2D(const Collision2D& collision) {
    // Only a contact after fast vertical movement sounds, so walking from one ground piece to the
    // next stays silent.
    GameObject* other = collision.gameObject;
    if (!other || !activeSoundJump) return;
    if (other->CompareTag(std::string(GameConfig::Ground)) ||
        other->CompareTag(std::string(GameConfig::StoneLava)))
        PlayJumpSound();
}

// The clips are rolled in turn at about 20% each, so the later ones are rarer: roughly 20, 16, 13
// and 10 percent, with the remaining 41 percent going to the fifth.
void HeroController::PlayJumpSound() {
    static AudioClipPtr SoundManager::*const clips[] = {
        &SoundManager::jumpandland1, &SoundManager::jumpandland2, &SoundManager::jumpandland3,
        &SoundManager::jumpandland4};
    for (auto clip : clips)
        if (Random::Range(0, 100) < 20) {
            PlaySound(clip);
            return;
        }
    PlaySound(&SoundManager::jumpandland5);
}

}  // namespace tw
