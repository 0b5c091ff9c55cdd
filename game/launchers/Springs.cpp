/*
 * Throws what stands in a spring's trigger. LevelSpring counts the hero's colliders and passes
 * each touch on to Entered() and Left(), where the kinds that throw carts, rocks or monsters
 * remember and forget them; SpringActive() then plays the release and calls Launch(). SpringLv81
 * differs by throwing the hero from Entered(), without waiting for SpringActive(). Carts and rocks
 * are given a velocity, while the hero is pushed through one of the AddForce calls.
 */
#include "game/launchers/Springs.h"

#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"
#include "game/creatures/MonsterBase.h"
#include "game/services/SoundManager.h"

namespace tw {
namespace {

// The same body may bring several colliders; it is forgotten only when the one that went is it.
template <class T, class U>
void Forget(Ref<T>& held, const U* leaving) {
    // If rock A enters and rock B then replaces it, A leaving does not match and B stays held. A
    // null leaver changes nothing.
    if (leaving && held.Get() == leaving) held = Ref<T>();
}

// The cart's own driving behaviour, found by its registered name so that any cart can ride a spring.
void StopDriving(GameObject* cart) {
    // One name serves as the cart's tag and as its behaviour's registered type name, so the two
    // must change together. With no type of that name, the cart keeps driving.
    const TypeDesc* type = Registry::FindByName(GameConfig::CartLv5);
    if (!type || !type->isInstance) return;
    for (const auto& c : cart->components())
        if (type->isInstance(c.get()))
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->SetEnabled(false);
}

}  // namespace

void LevelSpring::Awake() {
    if (!skeleton) skeleton = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
}

void LevelSpring::SpringActive() {
    PlayRelease();
    Launch();
}

void LevelSpring::PlayRelease() {
    if (skeleton) skeleton->state().SetAnimation(0, SpringAction, false);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Spring_active);
}

void LevelSpring::OnTriggerEnter2D(Collider2D* other) {
    if (HeroController* h = HeroOf(other)) {
        heroContacts_.Enter();
        // The hero is recorded before Entered() runs, because SpringLv81 asks for it there.
        hero_ = h;
        haveHero = true;
    }
    Entered(other);
}

void LevelSpring::OnTriggerExit2D(Collider2D* other) {
    if (HeroOf(other)) {
        heroContacts_.Exit();
        // The count drops from 2 to 1 when the first hero collider leaves, so haveHero holds until
        // the second has gone.
        haveHero = heroContacts_.Any();
    }
    Left(other);
}

void LevelSpring::Reflect(TypeInfo<LevelSpring>& t) {
    t.Field("SpringAction", &LevelSpring::SpringAction)
        .Field("Direct", &LevelSpring::Direct)
        .Field("skeleton", &LevelSpring::skeleton)
        .Field("haveHero", &LevelSpring::haveHero)
        .Op("SpringActive", &LevelSpring::SpringActive);
}
REGISTER_COMPONENT(LevelSpring);

// ---------------------------------------------------------------------------------------------

void SpringLv4::Launch() {
    if (HeroController* h = hero()) h->AddForceFriction(Direct);
}

void SpringLv4::Reflect(TypeInfo<SpringLv4>& t) {
    t.Base<LevelSpring>();
}
REGISTER_COMPONENT(SpringLv4);

// ---------------------------------------------------------------------------------------------

void SpringLv5::Entered(Collider2D* other) {
    // Stores the body's object rather than the collider's own, since Launch() looks for the
    // Rigidbody2D on it.
    if (IsTagged(other, GameConfig::CartLv5)) CartLv5 = BodyObjectOf(other);
}

void SpringLv5::Left(Collider2D* other) {
    if (IsTagged(other, GameConfig::CartLv5)) Forget(CartLv5, BodyObjectOf(other));
}

void SpringLv5::Launch() {
    if (HeroController* h = hero()) {
        // The push comes last, once the hero has no parent to carry it and its movement is
        // unlocked.
        FreeHero(h, true);
        h->UnLockMove();
        h->AddForceFriction0(Direct);
    }
    if (GameObject* cart = CartLv5.Get()) {
        if (auto* body = cart->GetComponent<Rigidbody2D>()) body->SetVelocity(DirectCartLv5);
        // Nothing in this spring turns the cart's driving on again after the throw.
        StopDriving(cart);
    }
}

void SpringLv5::Reflect(TypeInfo<SpringLv5>& t) {
    t.Base<LevelSpring>()
        .Field("DirectCartLv5", &SpringLv5::DirectCartLv5)
        .Field("CartLv5", &SpringLv5::CartLv5);
}
REGISTER_COMPONENT(SpringLv5);

// ---------------------------------------------------------------------------------------------

void SpringLv17::Entered(Collider2D* other) {
    if (IsTagged(other, GameConfig::RockBall)) RockBall = other->attachedRigidbody();
}

void SpringLv17::Left(Collider2D* other) {
    if (IsTagged(other, GameConfig::RockBall)) Forget(RockBall, other->attachedRigidbody());
}

void SpringLv17::Launch() {
    if (HeroController* h = hero()) {
        // False keeps the hero's parent: it is stood upright but not detached.
        FreeHero(h, false);
        h->AddForce(Direct);
    }
    // Direct serves twice, as the hero's push and as the rock's new velocity.
    if (Rigidbody2D* rock = RockBall.Get()) rock->SetVelocity(Direct);
}

void SpringLv17::Reflect(TypeInfo<SpringLv17>& t) {
    t.Base<LevelSpring>().Field("RockBall", &SpringLv17::RockBall);
}
REGISTER_COMPONENT(SpringLv17);

// ---------------------------------------------------------------------------------------------

void SpringLv47::Entered(Collider2D* other) {
    if (IsTagged(other, GameConfig::RockBall)) _haveRockBall = other->attachedRigidbody();
    if (IsTagged(other, GameConfig::Monster))
        if (GameObject* go = BodyObjectOf(other)) _haveMonster = go->GetComponent<MonsterBase>();
}

void SpringLv47::Left(Collider2D* other) {
    if (IsTagged(other, GameConfig::RockBall))
        Forget(_haveRockBall, other->attachedRigidbody());
    // Looks up the same component that Entered() stored, since Forget() compares addresses. Rock
    // and monster have separate slots, so one leaving does not clear the other.
    if (IsTagged(other, GameConfig::Monster))
        if (GameObject* go = BodyObjectOf(other))
            Forget(_haveMonster, go->GetComponent<MonsterBase>());
}

// The three targets are checked independently, so one release can throw hero, rock and monster
// together.
void SpringLv47::Launch() {
    if (HeroController* h = hero()) {
        FreeHero(h, false);
        h->AddForceFriction(Direct);
    }
    if (Rigidbody2D* rock = _haveRockBall.Get()) rock->SetVelocity(Direct);
    if (MonsterBase* monster = _haveMonster.Get()) monster->MonsterJump(Direct);
}

void SpringLv47::Reflect(TypeInfo<SpringLv47>& t) {
    t.Base<LevelSpring>()
        .Field("_haveRockBall", &SpringLv47::_haveRockBall)
        .Field("_haveMonster", &SpringLv47::_haveMonster);
}
REGISTER_COMPONENT(SpringLv47);

// ---------------------------------------------------------------------------------------------

void SpringLv81::Entered(Collider2D* other) {
    // LevelSpring passes on every collider that enters, so other tags must stop here, or a passing
    // rock could throw a hero still on the spring.
    if (!IsTagged(other, GameConfig::Hero)) return;
    HeroController* h = hero();
    if (!h) return;
    FreeHero(h, true);
    h->UnLockMove();
    h->AddForceFriction(Direct);
}

void SpringLv81::Reflect(TypeInfo<SpringLv81>& t) {
    t.Base<LevelSpring>();
}
REGISTER_COMPONENT(SpringLv81);

}  // namespace tw
