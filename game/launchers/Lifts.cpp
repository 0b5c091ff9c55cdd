/*
 * Moves two kinds of lift cabin and changes the hero's weight for a level. ElevatorLv9 tweens its
 * cabin to one of two heights and carries the hero from its trigger; ElevatorLv13 places its cabin
 * straight from a fraction and carries whatever collides with it. Both hand the touching collider
 * to CarryRider() on entry and ReleaseRider() on exit. wheel_newLv52 stands apart: Start() saves
 * the hero's gravity scale before replacing it, and OnDestroy() puts it back.
 */
#include "game/launchers/Lifts.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/hero/HeroController.h"
#include "game/launchers/LaunchContacts.h"
#include "game/mechanisms/Riding.h"
#include "game/mechanisms/TweenSound.h"

namespace tw {

void ElevatorLv9::Awake() {
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (!Elevator) Elevator = gameObject();
}

void ElevatorLv9::MovePoos(bool t) {
    if (AudioSource* s = audioSource.Get()) {
        s->Stop();
        s->loop = true;
    }
    // The old move has to end first, or two tweens would drive the cabin's local y at once.
    tweenMove.Kill();
    if (!Elevator) return;
    Transform* cabin = Elevator->transform();
    const float target = t ? PossY1 : PossY2;
    // Time grows with distance, which keeps the speed steady: with timeMove 2, going from y 1 to 4
    // takes 6 seconds, and turning back at 2.5 takes 3.
    const float time = timeMove * std::fabs(target - cabin->localPosition().y);
    Tween* move = Tweens::MoveLocalY(cabin, target, time)->SetEase(Ease::Linear);
    SoundWhileRunning(move, audioSource);
    tweenMove = move;
}

void ElevatorLv9::OnTriggerEnter2D(Collider2D* other) {
    if (Elevator && HeroOf(other)) CarryRider(other, Elevator->transform());
}

void ElevatorLv9::OnTriggerExit2D(Collider2D* other) {
    if (Elevator && HeroOf(other)) ReleaseRider(other, Elevator->transform());
}

void ElevatorLv9::Reflect(TypeInfo<ElevatorLv9>& t) {
    t.Field("PossY1", &ElevatorLv9::PossY1)
        .Field("PossY2", &ElevatorLv9::PossY2)
        .Field("timeMove", &ElevatorLv9::timeMove)
        .Field("Elevator", &ElevatorLv9::Elevator)
        .Op("MovePoos", &ElevatorLv9::MovePoos);
}
REGISTER_COMPONENT(ElevatorLv9);

// ---------------------------------------------------------------------------------------------

void ElevatorLv13::Awake() {
    if (!Elevator) Elevator = gameObject();
}

void ElevatorLv13::MovePoos(float t) {
    if (!Elevator) return;
    Transform* cabin = Elevator->transform();
    // With PossY1 -2 and PossY2 4, t 0.25 gives -0.5. The clamp holds the cabin between the two
    // heights, and PossY2 may be the lower one.
    const float y = PossY1 + Mathf::Clamp01(t) * (PossY2 - PossY1);
    cabin->SetLocalPosition({cabin->localPosition().x, y, 0});
}

void ElevatorLv13::OnCollisionEnter2D(const Collision2D& collision) {
    if (Elevator && collision.collider) CarryRider(collision.collider, Elevator->transform());
}

void ElevatorLv13::OnCollisionExit2D(const Collision2D& collision) {
    if (Elevator && collision.collider) ReleaseRider(collision.collider, Elevator->transform());
}

void ElevatorLv13::Reflect(TypeInfo<ElevatorLv13>& t) {
    t.Field("PossY1", &ElevatorLv13::PossY1)
        .Field("PossY2", &ElevatorLv13::PossY2)
        .Field("Elevator", &ElevatorLv13::Elevator)
        .Op("MovePoos", &ElevatorLv13::MovePoos);
}
REGISTER_COMPONENT(ElevatorLv13);

// ---------------------------------------------------------------------------------------------

void wheel_newLv52::Start() {
    HeroController* hero = HeroController::Instance;
    if (!hero || !hero->heroRigidbody) return;
    // Set once a body is found, so OnDestroy() restores nothing that Start() did not change.
    hero_ = hero;
    before_ = hero->heroRigidbody->gravityScale();
    hero->SetGravityScaleHero(HeavyGravity);
}

void wheel_newLv52::OnDestroy() {
    if (auto* hero = dynamic_cast<HeroController*>(hero_.Get())) hero->SetGravityScaleHero(before_);
}

void wheel_newLv52::Reflect(TypeInfo<wheel_newLv52>&) {}
REGISTER_COMPONENT(wheel_newLv52);

}  // namespace tw
