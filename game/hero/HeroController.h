#pragma once
#include <any>
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "game/hero/HeroState.h"

namespace tw {

class CapsuleCollider2D;
class GameObject;
class Rigidbody2D;
class SkeletonAnimation;
class SoundManager;
enum class SwipeDirection;

// The player character of a level: a body with a solid and a trigger capsule and a skeleton. It walks
// by itself once tapped, turns on a sideways swipe, and is pushed, locked, killed or led to victory by
// the level's mechanisms through the operations below. One per level scene, reached through Instance.
class HeroController : public Behaviour {
public:
    Ref<SkeletonAnimation> skeletonAnimation;
    // Animation names of the states; anim_turn is kept for the data but never played.
    std::string anim_die, anim_die_by_fire, anim_die_by_lava, anim_die_by_monster, anim_die_by_Spider,
        anim_die_by_linghtning, anim_happy, anim_idle, anim_off, anim_walk, anim_stun, anim_turn;
    Ref<Rigidbody2D> heroRigidbody;
    float Speed = 1;                // world units per second at horizontal scale 1
    float speedHero = 1;            // the speed in force: Speed, or faster while shielded
    uint32_t layerHitCast = 0;      // layers of the ground test (bits)
    uint32_t layerHitRockBall = 0;  // layers of the crush test (bits)
    bool activeSoundJump = false;   // moving 4 units per second or more vertically at the last step
    Vector2 possHit;                // foot point of the last physics step, world units
    static inline HeroController* Instance = nullptr;
    // Changed only through ChangeState.
    tw::HeroState HeroState = tw::HeroState::Off;
    Ref<GameObject> BoxStand;
    bool IsRun = false;   // walks on its own
    bool IsJump = false;  // a push is running; the walk waits for its end
    bool IsLock = false;  // no player control and no physics step of its own
    bool IsShield = false;
    bool IsMummies = false;  // wears the mummy skin; skin changes are ignored
    bool IsWin() const { return isWin_; }
    Vector2 currentVelocity;
    // Capsule shapes: offset and size of the trigger and the solid capsule, idle and walking, and the
    // solid capsule of the plain death.
    Vector2 BoxStandIdle_Offset_Trigger, BoxStandIdle_Size_Trigger, BoxStandIdle_Offset_Collision,
        BoxStandIdle_Size_Collision;
    Vector2 BoxStandWalk_Offset_Trigger, BoxStandWalk_Size_Trigger, BoxStandWalk_Offset_Collision,
        BoxStandWalk_Size_Collision;
    Vector2 BoxHeroDie_Offset_Collision, BoxHeroDie_Size_Collision;
    Ref<CapsuleCollider2D> _capsuleCollider2DCollision;
    Ref<CapsuleCollider2D> _capsuleCollider2DTrigger;
    PhysicsMaterialRef ms0, ms1;  // friction 0 for walking, 1 for standing still
    std::string skin = "skin";
    std::string skin_xac_uop = "skin_xac_uop";
    SequenceHandle shieldSequence;
    SequenceHandle IsJumpFalse;             // the running push-end
    Vector2 firstPressPos, secondPressPos;  // screen pixels of the last touch on the hero

    bool IsDie() const { return IsDeadState(HeroState); }
    // The level is lost (a death, or a monster's grip that is not a death yet): no goal may win it now.
    bool HasLost() const { return levelLost_; }

    // States and dressing.
    void ChangeState(tw::HeroState heroStateNew);
    void InitSkin(const std::any& obj = {});  // listener of Hero_Init_Skin; the parameter is ignored
    void InitSkinMummies();

    // Walking.
    void AutoRun();
    void AutoStop();
    void SetGravityScaleHero(float g);

    // Pushes (velocities in world units per second).
    void AddForce(Vector2 v);
    void AddForceFriction(Vector2 v);
    void AddForceFrictionAnimOff(Vector2 v);
    void AddForceFriction0(Vector2 v);
    void AddForceTeleportZero();

    // Taking control away and giving it back.
    void LockPipeActive();
    void LockMoveAnimOff();
    void LockMoveAnimIdle();
    void UnLockMove();
    void UnLockPipe();

    // Deaths.
    void KillByLava();
    void KillByFire();
    void KillByTrap();
    void KillByTrapLightning();
    void KillByBee();
    void KillBySpider();
    void KillByTreaSure();
    void KillByMonter();

    // The victory sequence; goals start it on the hero after making it Happy. A dead hero wins nothing.
    Sequence IEShowPanelWin();
    // The level is won from here on, so nothing kills the hero any more: a goal whose own animation
    // runs before the victory sequence (the chest's portal) calls it when it commits to the win.
    void ReachGoal() { goalReached_ = true; }
    // Ten seconds in which the tagged hazards do not kill.
    void ActiveShield();
    void SetRigidBodyHeroWin();
    // Turns to look at this world x (a goal it reached while facing away).
    void FaceTowards(float worldX);
    // Still, its solid capsule's bottom at this height (a lava surface, world units).
    void LieOnSurface(float surfaceY);
    void SetRigidBodyHeroLose();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    // Lets taps reach level objects, or stops them (the main camera's ray caster).
    static void SetRayCaster(bool on);

    static void Reflect(TypeInfo<HeroController>& t);

private:
    void StopAndLock(bool kinematic, tw::HeroState state);
    void Subscribe();
    void Unsubscribe();
    void OnSwipe(SwipeDirection direction, Vector2 velocity);
    bool IsDragRelease() const;
    void TapTutorialSteps();

    void SetMaterial(const PhysicsMaterialRef& material);
    void StopSideways();
    void SetVelocity(Vector2 v);
    void ApplySolid(Vector2 offset, Vector2 size);
    void ApplyTrigger(Vector2 offset, Vector2 size);
    void ApplyIdleShape();
    void ApplyWalkShape();
    void PlayAnimation(const std::string& name, bool loop);
    void SetBlack(Color c);
    void RestartPushEnd();
    void EnterDeath(tw::HeroState state);

    Sequence PushEnd();
    Sequence LoseSequence(float delay);
    Sequence ShieldSequence();
    bool OfferSkin();

    // A clip of the sound manager's catalogue on the effects channel, at full volume.
    static void PlaySound(AudioClipPtr SoundManager::*clip);
    static void PlayJumpSound();
    static void PlayDeathSound();

    bool isWin_ = false;
    bool started_ = false;
    bool subscribed_ = false;
    int swipeSubscription_ = 0;
    bool levelLost_ = false;       // the lose sequence has run or is running
    bool victoryStarted_ = false;  // IEShowPanelWin has run or is running
    bool goalReached_ = false;     // the level is won: deaths no longer count
    SequenceHandle loseSequence_;
};

}  // namespace tw
