/*
 * Carries the hero through a pipe and keeps a hanging bar's ropes in step with it. The pipe locks
 * the hero on contact, tweens it to the inner point, and on completion moves it to the exit and
 * unlocks it. The bar records its start and its rope pieces' starts in Awake, and Update derives
 * the pieces' places from those, so no error builds up from frame to frame.
 */
#include "game/launchers/Carriers.h"

#include "engine/flow/Tweens.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/launchers/LaunchContacts.h"

namespace tw {

void PipeTeleportLv5::Awake() {
    if (!boxCollider2D) boxCollider2D = GetComponent<BoxCollider2D>();
}

// Closing the pipe during a ride only prevents new contacts; the tween goes on and still releases
// the hero.
void PipeTeleportLv5::OnOffPipeTelePort(bool t) {
    if (boxCollider2D) boxCollider2D->SetEnabled(t);
    if (FxActive) FxActive->SetActive(t);
}

void PipeTeleportLv5::OnTriggerEnter2D(Collider2D* other) {
    HeroController* hero = HeroOf(other);
    // A missing inner point is caught before the lock, since without the tween nothing here would
    // unlock the hero.
    if (!hero || carry_ || !positionTeleportIn) return;
    hero->LockMoveAnimOff();
    Transform* h = hero->transform();
    const Vector3 in = positionTeleportIn->position();
    // x snaps to the pipe's axis at once while y stays, leaving a purely vertical path for the
    // tween.
    h->SetPosition({in.x, h->position().y, 0});
    // The callback runs later, so it holds Refs and tests them in case the hero or the exit is
    // gone by then.
    Ref<HeroController> rider = hero;
    Ref<Transform> out = positionTeleportOut;
    carry_ = Tweens::MoveY(h, in.y, timeMoveIn)->OnComplete([rider, out] {
        if (!rider) return;
        if (out) {
            const Vector3 o = out->position();
            rider->transform()->SetPosition({o.x, o.y, 0});
        }
        // Runs with or without an exit point, so a pipe lacking one releases the hero at the inner
        // point.
        rider->UnLockMove();
    });
}

void PipeTeleportLv5::Reflect(TypeInfo<PipeTeleportLv5>& t) {
    t.Field("positionTeleportIn", &PipeTeleportLv5::positionTeleportIn)
        .Field("positionTeleportOut", &PipeTeleportLv5::positionTeleportOut)
        .Field("timeMoveIn", &PipeTeleportLv5::timeMoveIn)
        .Field("boxCollider2D", &PipeTeleportLv5::boxCollider2D)
        .Field("FxActive", &PipeTeleportLv5::FxActive)
        .Op("OnOffPipeTelePort", &PipeTeleportLv5::OnOffPipeTelePort);
}
REGISTER_COMPONENT(PipeTeleportLv5);

// ---------------------------------------------------------------------------------------------

void Support_barLv36::Awake() {
    _startPoss = transform()->localPosition();
    _startRopeLoopY.clear();
    _startRopeLoopX.clear();
    // An empty entry still gets a zero placeholder, so that both lists keep matching indices.
    for (const auto& r : RopeLoopY) _startRopeLoopY.push_back(r ? r->localPosition() : Vector3{});
    for (const auto& r : RopeLoopCenterX) _startRopeLoopX.push_back(r ? r->localPosition() : Vector3{});
}

void Support_barLv36::Update() {
    // Subtracting the bar's movement cancels it for the pieces: when the bar drops by 2, moved.y
    // is -2 and a piece's local y rises by 2.
    const Vector3 moved = transform()->localPosition() - _startPoss;
    for (size_t i = 0; i < RopeLoopY.size() && i < _startRopeLoopY.size(); ++i)
        if (RopeLoopY[i]) RopeLoopY[i]->SetLocalPosition(_startRopeLoopY[i] - moved);
    // The bar's drop becomes sideways travel: for moved.y of -2, side -1 shifts a piece by +2 in
    // x, and side 1 by -2.
    const float side = RopeXMoveRight ? -1.0f : 1.0f;
    for (size_t i = 0; i < RopeLoopCenterX.size() && i < _startRopeLoopX.size(); ++i)
        if (RopeLoopCenterX[i])
            RopeLoopCenterX[i]->SetLocalPosition({_startRopeLoopX[i].x + side * moved.y, _startRopeLoopX[i].y, 0});
}

// Only a rock ball turns the body dynamic, after which gravity can pull the bar down.
void Support_barLv36::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(std::string(GameConfig::RockBall))) return;
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Dynamic);
}

void Support_barLv36::Reflect(TypeInfo<Support_barLv36>& t) {
    t.Field("RopeLoopY", &Support_barLv36::RopeLoopY)
        .Field("RopeLoopCenterX", &Support_barLv36::RopeLoopCenterX)
        .Field("RopeXMoveRight", &Support_barLv36::RopeXMoveRight);
}
REGISTER_COMPONENT(Support_barLv36);

}  // namespace tw
