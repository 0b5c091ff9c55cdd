/*
 * Gives the monster classes their shared steps as free functions that keep no state: callers pass
 * in their own transform, body, skeleton and dead flag. Null skeletons, bodies and effects are
 * accepted and skipped, while a transform must exist. MonsterBite joins the steps into one timed
 * sequence, and DieInSmoke adds sound and smoke before Die.
 */
#include "game/monsters/MonsterActions.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameConfig.h"
#include "game/creatures/CreatureDeath.h"
#include "game/hero/HeroController.h"
#include "game/hero/HeroState.h"
#include "game/services/SoundManager.h"

namespace tw::monsters {

bool Tagged(const Collider2D* c, std::string_view tag) { return c && c->gameObject()->CompareTag(std::string(tag)); }

bool HeroOutOfPlay(const HeroController* hero) {
    return !hero || LosesTheLevel(hero->HeroState) || hero->IsWin();
}

// A scale of 0 counts as facing right.
float Facing(const Transform* t) { return t->localScale().x < 0 ? -1.0f : 1.0f; }

void Turn(Transform* t) {
    Vector3 s = t->localScale();
    s.x = -s.x;
    t->SetLocalScale(s);
}

// Overwrites the size too, unlike SetFacing: a creature scaled to 1.5 would shrink to 1.
void FaceExactly(Transform* t, float f) { t->SetLocalScale({f, 1, 1}); }

void SetFacing(Transform* t, float f) {
    Vector3 s = t->localScale();
    // A scale of -1.5 with f = 1 becomes 1.5; calling again with the same sign changes nothing.
    s.x = std::fabs(s.x) * (f < 0 ? -1.0f : 1.0f);
    t->SetLocalScale(s);
}

Vector2 FacingDirection(const Transform* t) {
    const Vector3 r = t->right() * Facing(t);
    return {r.x, r.y};
}

bool LookAhead(const Transform* t, Vector2 offset, float length, uint32_t mask, Collider2D** hit) {
    const Vector3 p = t->position();
    const RaycastHit2D h = Physics2D::Raycast({p.x + offset.x, p.y + offset.y}, FacingDirection(t), length, mask);
    // Written on a miss as well, so the caller never keeps an older pointer.
    if (hit) *hit = h.collider;
    return static_cast<bool>(h);
}

Collider2D* WatchBox(const Transform* t, Vector2 offset, Vector2 size, uint32_t mask) {
    const Vector3 p = t->position();
    // A box test has no line of sight: a wall between the two does not hide the hero, as it can
    // with LookAhead.
    for (Collider2D* c : Physics2D::OverlapBoxAll({p.x + offset.x, p.y + offset.y}, size, 0, mask))
        if (Tagged(c, GameConfig::Hero)) return c;
    return nullptr;
}

bool FaceFound(Transform* t, float heroX) {
    const float dx = heroX - t->position().x;
    // The band is uneven: a dx of 0.15 changes nothing, while -0.15 turns left.
    if (dx >= 0.2f) SetFacing(t, 1);
    else if (dx <= -0.1f) SetFacing(t, -1);
    else return false;
    return true;
}

void PatrolStep(Transform* t, Rigidbody2D* body, float speed, uint32_t groundMask) {
    // A turning step sets no velocity; the body gets its new direction at the next call.
    if (LookAhead(t, {0, 1}, 0.6f, groundMask)) Turn(t);
    else WalkAlong(body, Facing(t) * speed);
}

void Loop(SkeletonAnimation* skeleton, const std::string& name) {
    if (skeleton) skeleton->state().SetAnimation(0, name, true);
}

void Once(SkeletonAnimation* skeleton, const std::string& name) {
    if (skeleton) skeleton->state().SetAnimation(0, name, false);
}

void ShowSkeleton(SkeletonAnimation* skeleton, bool on) {
    if (skeleton) skeleton->gameObject()->SetActive(on);
}

void ShowHeroSkeleton(bool on) {
    HeroController* hero = HeroController::Instance;
    if (hero && hero->skeletonAnimation) hero->skeletonAnimation->gameObject()->SetActive(on);
}

void Play(AudioClipPtr SoundManager::*clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->*clip);
}

void ShowEffect(GameObject* fx, Vector3 at) {
    if (!fx) return;
    fx->SetActive(false);
    // Moved while inactive, so the effect starts at the new place.
    fx->transform()->SetPosition(at);
    fx->SetActive(true);
}

void SmokeAt(Vector3 at) { creatures::LavaSmokeAt(at); }

void StopHorizontally(Rigidbody2D* body) {
    if (body) body->SetVelocity({0, body->velocity().y});
}

void Stop(Rigidbody2D* body) {
    if (body) body->SetVelocity(Vector2::zero());
}

void WalkAlong(Rigidbody2D* body, float vx) {
    if (body) body->SetVelocity({vx, body->velocity().y});
}

void Die(Behaviour& owner, SkeletonAnimation* skeleton, const std::string& die, Rigidbody2D* body, bool& deadFlag) {
    // Refers to the caller's own field, so its guards hold while the death animation still plays.
    deadFlag = true;
    Stop(body);
    creatures::VanishAfter(owner.gameObject(), skeleton, die);
}

void DieInSmoke(AudioClipPtr SoundManager::*clip, Behaviour& owner, SkeletonAnimation* skeleton,
                const std::string& die, Rigidbody2D* body, bool& deadFlag) {
    Play(clip);
    SmokeAt(owner.transform()->position());
    Die(owner, skeleton, die, body, deadFlag);
}

namespace {

void ShowMonster(const Bite& bite, bool on) {
    if (!bite.skeleton) return;
    if (bite.hideRenderer) bite.skeleton->SetEnabled(on);
    else ShowSkeleton(bite.skeleton, on);
}

}  // namespace

Sequence MonsterBite(Transform* monster, Bite bite) {
    HeroController* hero = HeroController::Instance;
    // Refuses only a missing hero; a caller that must spare a shielded or finished one tests that
    // first.
    if (!hero) co_return;
    Stop(bite.body);
    Play(&SoundManager::Beehit);
    ShowEffect(bite.fx, monster->position());
    ShowMonster(bite, false);
    if (bite.collider) bite.collider->SetEnabled(false);
    ShowHeroSkeleton(false);
    if (!bite.killAtEnd) hero->KillByMonter();
    hero->AutoStop();
    // Touch handlers that test IsLock will not start another bite on this hero.
    hero->IsLock = true;
    co_await Wait(BiteSeconds);
    ShowMonster(bite, true);
    ShowHeroSkeleton(true);
    // The hero is looked up again, since it may have gone during the wait.
    if (bite.killAtEnd)
        if (HeroController* h = HeroController::Instance) h->KillByMonter();
    // Set after the skeleton is shown again, so the pose starts on a visible body.
    Loop(bite.skeleton, bite.after);
}

}  // namespace tw::monsters
