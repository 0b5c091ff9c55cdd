/*
 * Runs the goal chest from closed to won or burned. Contacts arrive in OnTriggerEnter2D: the hero
 * starts the IEOpen sequence, lava or fire calls Burn, and ground makes a sound. IEOpen waits 0.6
 * + 2.5 + 1.0 = 4.1 seconds in all before the hero is drawn in, and Burn stops an opening that is
 * still running. The flag opened_ keeps touches from starting the opening twice, and _isBurn ends
 * all contact handling.
 */
#include "game/mechanisms/Treasure.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pool.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/hero/HeroController.h"
#include "game/services/SoundManager.h"

namespace tw {
namespace {

constexpr float kHappyTime = 0.6f;     // the hero cheers before the lid opens
constexpr float kOpenTime = 2.5f;      // the lid opens, then the portal rises
constexpr float kPortalTime = 1.0f;    // the portal shows before the hero is drawn in
constexpr float kPortalHeight = 1.0f;  // above the chest, world units
constexpr float kDrawInTime = 1.0f;

// Takes a pointer to a SoundManager member, so the clip is read only once an instance is known to
// exist.
void Play(AudioClipPtr SoundManager::*clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->*clip, 1, false);
}

void SpawnEffect(const Prefab& effect, Vector3 at, float seconds) {
    if (effect.empty()) return;
    if (GameObject* fx = Pool::Spawn(effect, at)) Pool::Despawn(fx, seconds);
}

}  // namespace

void Treasure::Start() {
    body = GetComponent<Rigidbody2D>();
    if (skeletonAnimation && !anim_close.empty()) skeletonAnimation->SetAnimation(anim_close, false);
}

void Treasure::LockObject() {
    // The chest may be locked before Start has looked the body up.
    if (!body) body = GetComponent<Rigidbody2D>();
    if (body) {
        // Kinematic, so gravity does not pull the chest away while it is held; the velocity is
        // cleared because a kinematic body would keep moving with it.
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetVelocity({0, 0});
    }
    isLock = true;
}

void Treasure::UnLockObject() {
    if (!body) body = GetComponent<Rigidbody2D>();
    if (body) body->SetBodyType(RigidbodyType2D::Dynamic);
    // Detached with its world pose kept, so it goes on from where it was held.
    transform()->SetParent(nullptr, true);
    isLock = false;
}

void Treasure::OnTriggerEnter2D(Collider2D* other) {
    if (_isBurn || !other) return;
    const std::string& tag = other->gameObject()->tag();
    if (tag == GameConfig::Hero) {
        HeroController* hero = HeroController::Instance;
        // A lost, won or locked hero does not open the chest, and opened_ stays false, so a later
        // touch can still do it.
        if (!hero || hero->HasLost() || hero->IsWin() || hero->IsLock || opened_) return;
        opened_ = true;
        openSequence_ = StartSequence(IEOpen());
    } else if (tag == GameConfig::Lava) {
        Burn(true);
    } else if (tag == GameConfig::Fire) {
        Burn(false);
    } else if (tag == GameConfig::Ground) {
        Play(&SoundManager::box_drop);
    }
}

void Treasure::Burn(bool byLava) {
    // Set before anything else, so a second contact with lava or fire cannot run the burn again.
    _isBurn = true;
    // A burned chest opens no more.
    StopSequence(openSequence_);
    if (HeroController* hero = HeroController::Instance) hero->KillByTreaSure();
    Play(&SoundManager::turtleFire);
    if (GameManager* game = GameManager::Instance)
        SpawnEffect(byLava ? game->FxSmokeLava : game->FxChestBurn, transform()->position(), SmokeTime);
    if (skeletonAnimation) {
        if (!anim_burn.empty()) skeletonAnimation->SetAnimation(anim_burn, false);
        if (byLava) skeletonAnimation->SetRendererEnabled(false);
    }
}

Sequence Treasure::IEOpen() {
    if (HeroController* hero = HeroController::Instance) {
        hero->ChangeState(HeroState::Happy);
        hero->FaceTowards(transform()->position().x);  // it cheers at the chest, whichever way it came
    }
    co_await Wait(kHappyTime);

    transform()->SetLocalEulerAngles({0, 0, 0});
    if (body) {
        body->SetRotation(0);
        body->SetVelocity({0, 0});
    }
    Play(&SoundManager::SFX_Key_portal);
    if (skeletonAnimation && !anim_open.empty()) skeletonAnimation->SetAnimation(anim_open, false);
    co_await Wait(kOpenTime);

    // Measured after the wait, as the chest may have moved while opening; a chest at height 3 gets
    // its portal at 4.
    const Vector3 portalAt = transform()->position() + Vector3{0, kPortalHeight, 0};
    if (!Teleport.empty()) Pool::Spawn(Teleport, portalAt);
    co_await Wait(kPortalTime);

    // Fetched again, since the hero found before the waits may be gone by now.
    HeroController* hero = HeroController::Instance;
    // A hero that died meanwhile (or is in a monster's grip) is not drawn into the portal, and the
    // level is not won.
    if (!hero || hero->HasLost()) co_return;
    hero->ReachGoal();  // drawn into the portal, it is safe from what still moves in the level
    hero->SetRigidBodyHeroWin();
    Transform* heroTransform = hero->transform();
    heroTransform->SetParent(nullptr, true);
    Tweens::Move(heroTransform, portalAt, kDrawInTime);
    // The win sequence runs on the hero because the chest is switched off just below; the Ref
    // covers a hero that goes away during the draw-in.
    Ref<HeroController> heroRef = hero;
    Tweens::Scale(heroTransform, 0.0f, kDrawInTime)->OnComplete([heroRef] {
        if (heroRef) heroRef->StartSequence(heroRef->IEShowPanelWin());
    });
    gameObject()->SetActive(false);
}

void Treasure::Reflect(TypeInfo<Treasure>& t) {
    t.Base<LockedObject>()
        .Field("skeletonAnimation", &Treasure::skeletonAnimation)
        .Field("anim_close", &Treasure::anim_close)
        .Field("anim_open", &Treasure::anim_open)
        .Field("anim_burn", &Treasure::anim_burn)
        .Field("isLock", &Treasure::isLock)
        .Field("Teleport", &Treasure::Teleport)
        .Op("IEOpen", &Treasure::IEOpen);
}

REGISTER_COMPONENT(Treasure);

}  // namespace tw
