#pragma once
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/flow/Sequence.h"

namespace tw {

class Behaviour;
class Collider2D;
class GameObject;
class HeroController;
class Rigidbody2D;
class SkeletonAnimation;
class SoundManager;
class Transform;

// The small steps every level monster and spider is made of: facing, sight and wall rays, the
// animations they play, their sounds, their effects and the bite that ends the hero.
namespace monsters {

inline constexpr float BiteSeconds = 2.2f;        // a monster's bite, from the snap to its idle pose
inline constexpr float SpiderBiteSeconds = 2.0f;  // a spider's

bool Tagged(const Collider2D* c, std::string_view tag);

// Null, dead (or in a monster's grip) or won: nothing left to attack.
bool HeroOutOfPlay(const HeroController* hero);

// +1 facing right, −1 facing left: the sign of the horizontal local scale.
float Facing(const Transform* t);
void Turn(Transform* t);                  // negates the horizontal scale
void FaceExactly(Transform* t, float f);  // scale (f, 1, 1)
void SetFacing(Transform* t, float f);    // the horizontal scale's sign, its size kept
// Unit direction of the facing along the object's own right axis.
Vector2 FacingDirection(const Transform* t);

// True when a ray from the object's position plus `offset` along its facing meets a collider of
// `mask` within `length`; `hit` receives it.
bool LookAhead(const Transform* t, Vector2 offset, float length, uint32_t mask, Collider2D** hit = nullptr);

// The hero's collider in a box of `size` centred `offset` from the object, on `mask`; null if none.
Collider2D* WatchBox(const Transform* t, Vector2 offset, Vector2 size, uint32_t mask);
// Turns towards a hero found at `heroX`: right once it is at least 0.2 to the right, left once it
// is at least 0.1 to the left. False in between, where nothing changes.
bool FaceFound(Transform* t, float heroX);

// The patrol step: a wall of `groundMask` within 0.6 units ahead, on a ray one unit above the
// feet, turns the creature round for this step; otherwise it walks at `speed` along its facing.
void PatrolStep(Transform* t, Rigidbody2D* body, float speed, uint32_t groundMask);

void Loop(SkeletonAnimation* skeleton, const std::string& name);
void Once(SkeletonAnimation* skeleton, const std::string& name);
void ShowSkeleton(SkeletonAnimation* skeleton, bool on);  // its object
void ShowHeroSkeleton(bool on);

void Play(AudioClipPtr SoundManager::*clip);
// Moves an effect to `at` and activates it (again, when it was still showing, so it plays anew).
void ShowEffect(GameObject* fx, Vector3 at);
void SmokeAt(Vector3 at);  // the game's lava smoke, from the pool

void StopHorizontally(Rigidbody2D* body);
void Stop(Rigidbody2D* body);
void WalkAlong(Rigidbody2D* body, float vx);  // horizontal velocity, vertical kept

// Plays `die` once and deactivates `owner`'s object when it completes (at once when the skeleton
// has no such animation, so a dead creature never stays); marks `deadFlag` and stills the body.
void Die(Behaviour& owner, SkeletonAnimation* skeleton, const std::string& die, Rigidbody2D* body, bool& deadFlag);

// The death in lava or fire: `clip`, the lava smoke where the creature is, then Die.
void DieInSmoke(AudioClipPtr SoundManager::*clip, Behaviour& owner, SkeletonAnimation* skeleton,
                const std::string& die, Rigidbody2D* body, bool& deadFlag);

// A monster's bite on a hero still in play: the monster stops, its bite effect shows where it is,
// its body and the hero's vanish, its contact box goes off and the hero is killed by a monster
// (at once, or as the bite ends with `killAtEnd`), stopped and locked; after BiteSeconds both
// bodies show again and the monster plays `after`. `hideRenderer` hides only the monster's
// skeleton renderer instead of its object.
struct Bite {
    Ref<SkeletonAnimation> skeleton;
    Ref<Collider2D> collider;
    Ref<GameObject> fx;
    Ref<Rigidbody2D> body;
    std::string after;
    bool killAtEnd = false;
    bool hideRenderer = false;
};
// Name the Bite before awaiting: g++ 12 destroys a temporary with members twice inside co_await.
Sequence MonsterBite(Transform* monster, Bite bite);

}  // namespace monsters
}  // namespace tw
