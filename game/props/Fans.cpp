/*
 * FanLv8 is switched as a whole by ChangeFanOnOff, and its trigger callbacks turn contact with the
 * wind into hero states, with FreeHero deciding who counts. FanLv147DestroyObject needs no switch:
 * Start sets the blades turning, and they run until a rock ball collides and Jam shuts everything
 * down. Nothing in it turns the wind back on after that.
 */
#include "game/props/Fans.h"

#include "engine/flow/Tweens.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Effector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/mechanisms/RotationAngleController.h"

namespace tw {
namespace {

constexpr float kHalfTurnSeconds = 0.5f;

// The hero a collider belongs to, when it is free to be pushed about.
HeroController* FreeHero(Collider2D* other) {
    if (!other || !other->CompareTag(std::string(GameConfig::Hero))) return nullptr;
    // The controller is looked up on the body the collider is attached to, which may be another
    // object than the collider's own; without a body, the collider's object is searched.
    Rigidbody2D* body = other->attachedRigidbody();
    HeroController* hero = body ? body->GetComponent<HeroController>() : other->GetComponent<HeroController>();
    // A locked hero counts as no hero, so neither entering nor leaving the wind changes its state.
    return hero && !hero->IsLock ? hero : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FanLv8

void FanLv8::ChangeFanOnOff(bool t) {
    if (FxFan) FxFan->SetActive(t);
    if (BoxCollider2D* wind = boxCollider2D.Get()) wind->SetEnabled(t);
    // Killed before anything else is started, as the turn loops without end: switching on twice
    // would otherwise leave two tweens on the same blades.
    tweenFan.Kill();
    if (!t || !Fan) return;
    Transform* blades = Fan->transform();
    const float z = blades->localEulerAngles().z;
    // Starts from the present angle, so the blades don't jump. From z = 270 the first target is
    // 450, which needs the beyond-360 mode to be turned through in full; each loop then adds
    // another 180, one whole turn a second.
    tweenFan = Tweens::LocalRotate(blades, {0, 0, z + 180}, kHalfTurnSeconds, RotateMode::FastBeyond360)
                   ->SetEase(Ease::Linear)
                   ->SetLoops(-1, LoopType::Incremental);
}

void FanLv8::OnTriggerEnter2D(Collider2D* other) {
    if (HeroController* hero = FreeHero(other)) hero->ChangeState(HeroState::Stun);
}

void FanLv8::OnTriggerExit2D(Collider2D* other) {
    if (HeroController* hero = FreeHero(other)) hero->ChangeState(HeroState::Idle2);
}

void FanLv8::Reflect(TypeInfo<FanLv8>& t) {
    t.Field("FxFan", &FanLv8::FxFan)
        .Field("boxCollider2D", &FanLv8::boxCollider2D)
        .Field("Fan", &FanLv8::Fan)
        .Op("ChangeFanOnOff", &FanLv8::ChangeFanOnOff);
}

// ---------------------------------------------------------------------------------------------
// FanLv147DestroyObject

void FanLv147DestroyObject::Start() {
    if (RotationAngleController* blades = _rotationFan.Get()) blades->ChangeAngleLoop(true);
}

void FanLv147DestroyObject::OnTriggerEnter2D(Collider2D* other) {
    if (other && other->CompareTag(std::string(GameConfig::Bee))) Destroy(other->gameObject());
}

void FanLv147DestroyObject::OnCollisionEnter2D(const Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->tag() == GameConfig::RockBall) Jam(collision.gameObject);
}

void FanLv147DestroyObject::Jam(GameObject* rock) {
    if (PointEffector2D* wind = _pointEffector2D.Get()) wind->SetEnabled(false);
    if (_fxFan) _fxFan->SetActive(false);
    if (RotationAngleController* blades = _rotationFan.Get()) blades->ChangeAngleLoop(false);
    // The rock becomes a child of the fan, so it stays with it if the fan is moved.
    rock->transform()->SetParent(transform(), true);
    if (Rigidbody2D* body = rock->GetComponent<Rigidbody2D>()) {
        // Kinematic frees the rock from gravity and forces, but such a body still moves by its own
        // velocity, so both speeds are zeroed as well.
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
}

void FanLv147DestroyObject::Reflect(TypeInfo<FanLv147DestroyObject>& t) {
    t.Field("_pointEffector2D", &FanLv147DestroyObject::_pointEffector2D)
        .Field("_fxFan", &FanLv147DestroyObject::_fxFan)
        .Field("_rotationFan", &FanLv147DestroyObject::_rotationFan);
}

REGISTER_COMPONENT(FanLv8);
REGISTER_COMPONENT(FanLv147DestroyObject);

}  // namespace tw
