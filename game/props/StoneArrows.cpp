/*
 * Launches arrows by detaching them and giving their body a velocity. AddForce is the shared
 * launch: Stone_arrowLv104 calls it from its own ray test in Update, and it is also registered as
 * an operation. After launch, contacts decide the rest: one arrow type fixes itself to the ground,
 * another tells a BoxChainLv35 to drop its box and let go of the rope's end.
 */
#include "game/props/StoneArrows.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/ropes/RopeBridge.h"
#include "game/services/SoundManager.h"

namespace tw {

void StoneArrowFlight::AddForce() {
    // Detached before launch, so a moving former parent no longer carries the arrow along.
    transform()->SetParent(nullptr, true);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->arrow_straw);
    if (Rigidbody2D* b = body.Get()) b->SetVelocity(Veclocity);
}

void StoneArrowFlight::Reflect(TypeInfo<StoneArrowFlight>& t) {
    t.Field("body", &StoneArrowFlight::body)
        .Field("Veclocity", &StoneArrowFlight::Veclocity)
        .Op("AddForce", &StoneArrowFlight::AddForce);
}

// ---------------------------------------------------------------------------------------------
// Stone_arrowLv104

void Stone_arrowLv104::Update() {
    // A one-way latch: after the first launch no more rays are cast, so the velocity is not set
    // again in flight. It is separate from isHit, which is a registered field.
    if (fired_) return;
    const Vector3 at = transform()->position();
    RaycastHit2D hit = Physics2D::Raycast({at.x, at.y}, _directHit, _distanceHit, LayerMask(LayerHit));
    // If the ray reports a collider with another tag, the arrow waits and tries again next frame.
    if (!hit || !hit.collider->CompareTag(std::string(GameConfig::Hero))) return;
    isHit = true;
    fired_ = true;
    AddForce();
}

// Shared by the collision and trigger callbacks, so the arrow sticks whether the ground is solid
// or a trigger. Other tags are ignored.
void Stone_arrowLv104::StickInto(GameObject* ground) {
    if (!ground || ground->tag() != GameConfig::Ground) return;
    // As a child of the ground, the arrow rides along if that ground moves.
    transform()->SetParent(ground->transform(), true);
    // Stuck: it stays where it went in.
    if (Rigidbody2D* b = body.Get()) {
        // A kinematic body still moves at its velocity, so changing the type alone would not stop
        // the arrow.
        b->SetVelocity({0, 0});
        b->SetBodyType(RigidbodyType2D::Kinematic);
    }
}

void Stone_arrowLv104::OnCollisionEnter2D(const Collision2D& collision) {
    if (collision.collider) StickInto(collision.collider->gameObject());
}

void Stone_arrowLv104::OnTriggerEnter2D(Collider2D* other) {
    if (other) StickInto(other->gameObject());
}

void Stone_arrowLv104::Reflect(TypeInfo<Stone_arrowLv104>& t) {
    t.Base<StoneArrowFlight>()
        .Field("_distanceHit", &Stone_arrowLv104::_distanceHit)
        .Field("_directHit", &Stone_arrowLv104::_directHit)
        .Field("LayerHit", &Stone_arrowLv104::LayerHit)
        .Field("isHit", &Stone_arrowLv104::isHit);
}

// ---------------------------------------------------------------------------------------------
// Stone_arrowLv35, Stone_arrowLv91

void Stone_arrowLv35::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag(std::string(GameConfig::Rope))) return;
    // The member has the same name as its type, so the type needs the tw:: prefix here. Touching
    // the rope again merely repeats the same settings.
    if (tw::BoxChainLv35* chain = BoxChainLv35.Get()) chain->BreakChain(0);
}

void Stone_arrowLv35::Reflect(TypeInfo<Stone_arrowLv35>& t) {
    t.Base<StoneArrowFlight>().Field("BoxChainLv35", &Stone_arrowLv35::BoxChainLv35);
}

// Adds no fields of its own; the base supplies body, Veclocity and the AddForce operation.
void Stone_arrowLv91::Reflect(TypeInfo<Stone_arrowLv91>& t) {
    t.Base<StoneArrowFlight>();
}

// ---------------------------------------------------------------------------------------------
// BoxChainLv35

void BoxChainLv35::Start() {
    // Kinematic keeps gravity from pulling the box down before BreakChain.
    if (Rigidbody2D* box = BoxControl.Get()) box->SetBodyType(RigidbodyType2D::Kinematic);
}

// Frees the box and the rope's end independently, so a missing reference to one does not keep the
// other from being released.
void BoxChainLv35::BreakChain(int) {
    if (Rigidbody2D* box = BoxControl.Get()) {
        box->transform()->SetParent(nullptr, true);
        box->SetBodyType(RigidbodyType2D::Dynamic);
    }
    // With no end point, the rope's next physics step passes no end to Constrain and its last
    // point swings freely.
    if (tw::RopeBridge* rope = RopeBridge.Get()) rope->SetEndPointNull();
}

void BoxChainLv35::Reflect(TypeInfo<BoxChainLv35>& t) {
    t.Field("Rope", &BoxChainLv35::Rope)
        .Field("BoxControl", &BoxChainLv35::BoxControl)
        .Field("RopeBridge", &BoxChainLv35::RopeBridge)
        .Op("BreakChain", &BoxChainLv35::BreakChain);
}

REGISTER_COMPONENT(StoneArrowFlight);
REGISTER_COMPONENT(Stone_arrowLv104);
REGISTER_COMPONENT(Stone_arrowLv35);
REGISTER_COMPONENT(Stone_arrowLv91);
REGISTER_COMPONENT(BoxChainLv35);

}  // namespace tw
