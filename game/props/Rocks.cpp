/*
 * These components turn calls from the level's controls into moves of stones, a joint's length or
 * new rocks. Moves driven by a bool or by no argument run as tweens, held in a handle so that a
 * new one can replace the old; moves driven by a float set the position at once. Where a stone is
 * placed directly, Awake has saved its local position, which supplies the x and z.
 */
#include "game/props/Rocks.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/mechanisms/Riding.h"

namespace tw {

// ---------------------------------------------------------------------------------------------
// RockLv8

void RockLv8::Awake() {
    audioSource = GetComponent<AudioSource>();
}

void RockLv8::MovePoos1() {
    MoveTo(PossY1, timeMove1);
}
void RockLv8::MovePoos2() {
    MoveTo(PossY2, timeMove2);
}

void RockLv8::MoveTo(float y, float secondsPerUnit) {
    // A move still under way is dropped, so two tweens never pull the rock to different heights.
    tweenMove.Kill();
    Transform* rock = transform();
    // Time grows with distance, which keeps the speed the same from any starting point: from y = 5
    // to y = 2 at 0.5 seconds a unit takes 1.5 s, and from y = 3 just 0.5 s. The height is in
    // world space, unlike that of RockLv10.
    const float time = std::fabs(rock->position().y - y) * secondsPerUnit;
    tweenMove = Tweens::MoveY(rock, y, time)->SetEase(Ease::Linear);
}

void RockLv8::Reflect(TypeInfo<RockLv8>& t) {
    t.Field("PossY1", &RockLv8::PossY1)
        .Field("PossY2", &RockLv8::PossY2)
        .Field("timeMove1", &RockLv8::timeMove1)
        .Field("timeMove2", &RockLv8::timeMove2)
        .Op("MovePoos1", &RockLv8::MovePoos1)
        .Op("MovePoos2", &RockLv8::MovePoos2);
}

// ---------------------------------------------------------------------------------------------
// RockLv10

void RockLv10::Awake() {
    if (bar) {
        _startPoss = bar->transform()->localPosition();
        boxCollider2D = bar->GetComponent<BoxCollider2D>();
    }
    _audioSource = GetComponent<AudioSource>();
}

void RockLv10::MovePoos(bool t) {
    if (_audioSource) _audioSource->Play();
    // The old move goes before the new one starts, so its completion handler can't silence the
    // sound just started.
    moveTweener.Kill();
    if (!bar) return;
    Transform* stone = bar->transform();
    const float target = t ? PossY2 : PossY1;
    const float time = timeMove * std::fabs(stone->localPosition().y - target);
    // The handler holds the sound's Ref and not the component, and checks it when the move ends.
    Ref<AudioSource> sound = _audioSource;
    moveTweener = Tweens::MoveLocalY(stone, target, time)->SetEase(Ease::Linear)->OnComplete([sound] {
        if (sound) sound->Stop();
    });
}

void RockLv10::MovePoos(float t) {
    if (!bar) return;
    Vector3 p = _startPoss;
    p.y = PossY2 < PossY1 ? PossY1 : std::min(t, PossY2);
    bar->transform()->SetLocalPosition(p);
}

bool RockLv10::SomethingUnder() const {
    const BoxCollider2D* box = boxCollider2D.Get();
    // With no layers chosen the test is off and the stone is never held to be blocked.
    if (!box || !bar || layerHitCast == 0) return false;
    const Vector3 at = bar->transform()->position();
    // The probe is the stone's own box shifted 0.1 down: with the stone at y = 2 and an offset of
    // 0.5 its centre is at 2.4. The cast below has zero length, so it finds just what overlaps the
    // box at that spot.
    const Vector2 centre{at.x + box->offset().x, at.y + box->offset().y - 0.1f};
    return static_cast<bool>(Physics2D::BoxCast(centre, box->size(), 0, Vector2{0, -1}, 0, LayerMask(layerHitCast)));
}

void RockLv10::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !bar || other->gameObject()->tag() != GameConfig::Hero) return;
    if (SomethingUnder()) {
        // A blocked stone stops where it is and does not take the hero on. The sound is stopped by
        // hand, as the killed move won't reach its completion handler.
        moveTweener.Kill();
        if (_audioSource) _audioSource->Stop();
        return;
    }
    CarryRider(other, bar->transform());
}

void RockLv10::OnTriggerExit2D(Collider2D* other) {
    if (!other || other->gameObject()->tag() != GameConfig::Hero) return;
    // Called for each hero exit, including one after a blocked entry that never reached
    // CarryRider.
    ReleaseRider(other);
}

void RockLv10::Reflect(TypeInfo<RockLv10>& t) {
    t.Field("PossY1", &RockLv10::PossY1)
        .Field("PossY2", &RockLv10::PossY2)
        .Field("timeMove", &RockLv10::timeMove)
        .Field("layerHitCast", &RockLv10::layerHitCast)
        .Field("bar", &RockLv10::bar)
        .Op("MovePoos", static_cast<void (RockLv10::*)(bool)>(&RockLv10::MovePoos))
        .Op("MovePoos", static_cast<void (RockLv10::*)(float)>(&RockLv10::MovePoos));
}

// ---------------------------------------------------------------------------------------------
// RockLv14

void RockLv14::Awake() {
    if (bar) startPoss = bar->transform()->localPosition();
}

void RockLv14::MovePoosFloat(float t) {
    if (!bar) return;
    Vector3 p = startPoss;
    // Here t is a fraction of the way, held to 0..1. With PossY1 = 1 and PossY2 = 5, 0.25 gives 2
    // and 1.5 gives 5.
    p.y = PossY1 + std::clamp(t, 0.0f, 1.0f) * (PossY2 - PossY1);
    bar->transform()->SetLocalPosition(p);
}

void RockLv14::Reflect(TypeInfo<RockLv14>& t) {
    t.Field("PossY1", &RockLv14::PossY1)
        .Field("PossY2", &RockLv14::PossY2)
        .Field("bar", &RockLv14::bar)
        .Op("MovePoosFloat", &RockLv14::MovePoosFloat);
}

// ---------------------------------------------------------------------------------------------
// RockBallLv43

void RockBallLv43::ChangDistanceJoint2DFloat(float t) {
    DistanceJoint2D* joint = distanceJoint2D.Get();
    if (!joint) return;
    // Lets the two joined bodies hit each other, which a joint otherwise prevents.
    joint->SetEnableCollision(true);
    // Works for shortening as well as lengthening: from 4 to 1, t = 0.5 gives 2.5.
    joint->SetDistance(StartJoint + std::clamp(t, 0.0f, 1.0f) * (EndJoint - StartJoint));
}

void RockBallLv43::Reflect(TypeInfo<RockBallLv43>& t) {
    t.Field("distanceJoint2D", &RockBallLv43::distanceJoint2D)
        .Field("StartJoint", &RockBallLv43::StartJoint)
        .Field("EndJoint", &RockBallLv43::EndJoint)
        .Op("ChangDistanceJoint2DFloat", &RockBallLv43::ChangDistanceJoint2DFloat);
}

// ---------------------------------------------------------------------------------------------
// SpawnRockLv187

void SpawnRockLv187::SpawnRock() {
    // CountRock is never lowered here, so the limit is on rocks made in all, not on those still
    // present: with a maximum of 3 the fourth call does nothing.
    if (!Rock || CountRock >= CountRockMax) return;
    ++CountRock;
    // Shifts each rock by up to 0.1 in a random direction, so that rocks made in a row don't start
    // at exactly the same point.
    const Vector2 jitter = Random::insideUnitCircle() * 0.1f;
    const Vector3 at = Rock->transform()->position() + Vector3{jitter.x, jitter.y, 0};
    // The copy is switched on explicitly, so Rock itself can stay inactive as a pattern.
    if (GameObject* rock = Instantiate(Rock.Get(), at, Quaternion::identity())) rock->SetActive(true);
}

void SpawnRockLv187::Reflect(TypeInfo<SpawnRockLv187>& t) {
    t.Field("Rock", &SpawnRockLv187::Rock)
        .Field("CountRockMax", &SpawnRockLv187::CountRockMax)
        .Field("CountRock", &SpawnRockLv187::CountRock)
        .Op("SpawnRock", &SpawnRockLv187::SpawnRock);
}

REGISTER_COMPONENT(RockLv8);
REGISTER_COMPONENT(RockLv10);
REGISTER_COMPONENT(RockLv14);
REGISTER_COMPONENT(RockBallLv43);
REGISTER_COMPONENT(SpawnRockLv187);

}  // namespace tw
