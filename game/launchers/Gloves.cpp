/*
 * Turns switch changes, collisions and trigger touches into glove punches and pushes. The kinds
 * share LevelGlove, whose Awake() finds the animator that Punch() later plays; each kind supplies
 * its state name and decides whom it pushes and when. Some push at the moment of contact, while
 * GloverLv48 remembers who is in reach through its enter and exit handlers and pushes them when
 * the switch punches.
 */
#include "game/launchers/Gloves.h"

#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {

void LevelGlove::Awake() {
    if (!animator) animator = gameObject()->GetComponentInChildren<Animator>(true);
}

void LevelGlove::Punch(const std::string& state, bool withSound) {
    // Sound and animation are independent: without a SoundManager the punch still plays, and
    // without an animator it is still heard.
    if (withSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Boxing_thanos);
    if (animator) animator->Play(state);
}

void LevelGlove::Reflect(TypeInfo<LevelGlove>& t) {
    t.Field("animator", &LevelGlove::animator);
}
REGISTER_COMPONENT(LevelGlove);

// ---------------------------------------------------------------------------------------------

void GloverLv10::ChangeGloverDone(bool) {
    Punch(GlocerLv10);
}

void GloverLv10::Reflect(TypeInfo<GloverLv10>& t) {
    t.Base<LevelGlove>()
        .Field("GlocerLv10", &GloverLv10::GlocerLv10)
        .Op("ChangeGloverDone", &GloverLv10::ChangeGloverDone);
}
REGISTER_COMPONENT(GloverLv10);

// ---------------------------------------------------------------------------------------------

void GloverLv43::ChangeGloverDone(bool) {
    // Inside this class GloverLv10 names the string member, which hides the class of the same
    // name.
    Punch(GloverLv10);
}

void GloverLv43::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(std::string(GameConfig::RockBall))) return;
    if (Rigidbody2D* ball = collision.rigidbody)
        ball->AddForce(RockForce);
}

void GloverLv43::Reflect(TypeInfo<GloverLv43>& t) {
    t.Base<LevelGlove>()
        .Field("GloverLv10", &GloverLv43::GloverLv10)
        .Op("ChangeGloverDone", &GloverLv43::ChangeGloverDone);
}
REGISTER_COMPONENT(GloverLv43);

// ---------------------------------------------------------------------------------------------

void GloverLv47::OnTriggerEnter2D(Collider2D* other) {
    HeroController* hero = HeroOf(other);
    // Boxes, rocks and monsters get null from HeroOf() and leave the glove at rest.
    if (!hero) return;
    Punch(GlocerLv10, false);
    hero->AddForceFriction(HeroPush);
}

void GloverLv47::Reflect(TypeInfo<GloverLv47>& t) {
    t.Base<LevelGlove>().Field("GlocerLv10", &GloverLv47::GlocerLv10);
}
REGISTER_COMPONENT(GloverLv47);

// ---------------------------------------------------------------------------------------------

void GloverLv48::OnTriggerEnter2D(Collider2D* other) {
    if (HeroOf(other)) {
        heroContacts_.Enter();
        haveHero = true;
    } else if (IsTagged(other, GameConfig::BoxWood)) {
        // Both fields hold the wooden box, whatever their names say. A second box replaces the
        // first, so a punch pushes one box at most.
        haveRockBall = true;
        rigidbody2DRockBall = other->attachedRigidbody();
    }
}

void GloverLv48::OnTriggerExit2D(Collider2D* other) {
    if (HeroOf(other)) {
        heroContacts_.Exit();
        // With two hero colliders inside, the first exit takes the count from 2 to 1 and haveHero
        // stays true; the second takes it to 0 and clears it.
        haveHero = heroContacts_.Any();
    } else if (IsTagged(other, GameConfig::BoxWood)) {
        // If box A entered and then box B, A leaving does not match the held body, so B stays held
        // and haveRockBall stays true.
        if (rigidbody2DRockBall.Get() == other->attachedRigidbody()) rigidbody2DRockBall = nullptr;
        haveRockBall = static_cast<bool>(rigidbody2DRockBall);
    }
}

void GloverLv48::ChangeGloverDone(bool) {
    Punch(GlocerLv10);
    if (haveHero)
        if (HeroController* hero = HeroController::Instance) hero->AddForceFriction(VeclocityHero);
    // A box without a body sets haveRockBall but leaves the reference empty, so both are tested.
    // SetVelocity() replaces the box's speed rather than adding to it.
    if (haveRockBall && rigidbody2DRockBall) rigidbody2DRockBall->SetVelocity(Veclocity);
}

void GloverLv48::Reflect(TypeInfo<GloverLv48>& t) {
    t.Base<LevelGlove>()
        .Field("GlocerLv10", &GloverLv48::GlocerLv10)
        .Field("Veclocity", &GloverLv48::Veclocity)
        .Field("VeclocityHero", &GloverLv48::VeclocityHero)
        .Field("haveHero", &GloverLv48::haveHero)
        .Field("haveRockBall", &GloverLv48::haveRockBall)
        .Field("haveMonster", &GloverLv48::haveMonster)
        .Field("rigidbody2DRockBall", &GloverLv48::rigidbody2DRockBall)
        .Op("ChangeGloverDone", &GloverLv48::ChangeGloverDone);
}
REGISTER_COMPONENT(GloverLv48);

// ---------------------------------------------------------------------------------------------

void GloverLv81::ChangeGloverDone() {
    Punch(GlocerLv10);
}

void GloverLv81::OnTriggerEnter2D(Collider2D* other) {
    HeroController* hero = HeroOf(other);
    if (!hero) return;
    haveHero = true;
    // The push comes from the touch itself; ChangeGloverDone() plays the punch and applies no push
    // of its own.
    hero->AddForceFriction(AddForce);
}

void GloverLv81::Reflect(TypeInfo<GloverLv81>& t) {
    t.Base<LevelGlove>()
        .Field("GlocerLv10", &GloverLv81::GlocerLv10)
        .Field("AddForce", &GloverLv81::AddForce)
        .Field("haveHero", &GloverLv81::haveHero)
        .Op("ChangeGloverDone", &GloverLv81::ChangeGloverDone);
}
REGISTER_COMPONENT(GloverLv81);

}  // namespace tw
