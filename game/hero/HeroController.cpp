// The hero's data, its states, its dressing and its start in a level. Movement and touch are in
// HeroMovement.cpp, hazards, death and victory in HeroHazards.cpp.
#include "game/hero/HeroController.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/PhysicsRaycaster2D.h"
#include "engine/input/SwipeDetector.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/MaterialField.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/SaveLoadData.h"
#include "game/services/LogEventTolvan.h"
#include "game/services/SoundManager.h"

namespace tw {

// Keeps the hero's state and turns each accepted change into a run flag, capsule shapes, an
// animation and, for some states, friction and sound. Awake makes the materials and publishes
// Instance; Start then subscribes, clears what an earlier state may have left, dresses the hero
// and enters Idle2. Later changes come through ChangeState, which hands deaths to EnterDeath, and
// the first of those starts the lose sequence. The flags isWin_, goalReached_ and levelLost_ are
// shared with the victory and lose sequences, so that a level ends one way. The small helpers at
// the end skip a missing body, capsule or skeleton.
REGISTER_COMPONENT(HeroController);

// Searches the enum's reflected entries for the value; one without an entry comes back as its
// number, so the error log in ChangeState can still tell which state was asked for.
std::string HeroStateName(HeroState s) {
    for (auto& [name, value] : EnumTraits<HeroState>::Entries())
        if (value == static_cast<int>(s)) return name;
    return std::to_string(static_cast<int>(s));
}

// The materials are made before SetMaterial hands ms1 to the body, so the hero begins with
// friction 1.
void HeroController::Awake() {
    Instance = this;
    ms0 = PhysicsMaterial2D::Create("Ms0", 0.0f);
    ms1 = PhysicsMaterial2D::Create("Ms1", 1.0f);
    SetMaterial(ms1);
    GameManager::SetCamera();
}

// Does nothing until Start has run, because started_ is still false; the first subscribing is left
// to Start.
void HeroController::OnEnable() {
    // Back from being switched off: hear the skin and swipe notices again.
    if (started_) Subscribe();
}

void HeroController::Start() {
    started_ = true;
    Subscribe();

    SaveLoadData& data = SaveLoadData::Data;
    // The log gets the stored level plus one, as the passed and failed events do: a stored 4 is
    // logged as 5.
    if (LogEventTolvan* log = LogEventTolvan::instance) log->LogEvent_LevelStart(data.CurrentLevel + 1, 0);
    // The lose and victory sequences switch the ray caster off, so a starting level has to switch
    // it on.
    SetRayCaster(true);
    SoundManager* sound = SoundManager::Instance();
    if (sound) {
        sound->UnmuteSound();
        sound->PlaySound(sound->start, 1, false);
        sound->PlaySound(sound->Start_2, 1, false);
        // A shield raises the pitch to 1.2 and puts it back when it runs out; a level starts at
        // the normal pitch whatever came before.
        sound->PitchMusic(1);
        sound->PlayMusic(sound->GameMusic);
    }
    // IsMummies has to be cleared before InitSkin below, which leaves a mummy's skin alone. These
    // flags are also reflected fields, so they may hold other values by now.
    IsMummies = false;
    IsRun = false;
    IsJump = false;
    IsLock = false;
    IsShield = false;
    // Drops any shield speed: with Speed 2 a shield gives 2.4, and this returns it to 2.
    speedHero = Speed;
    SetBlack(Color(0, 0, 0, 1));
    InitSkin();

    // Inside the class the member HeroState hides the enum of the same name, hence the tw:: prefix
    // here and in the signatures.
    ChangeState(tw::HeroState::Idle2);
}

void HeroController::OnDisable() {
    Unsubscribe();
}

// Unsubscribing again after OnDisable is harmless, as subscribed_ is already false. Instance is
// cleared only while it still points here, so a newer hero that has set it in Awake keeps its
// place.
void HeroController::OnDestroy() {
    Unsubscribe();
    if (Instance == this) Instance = nullptr;
}

// Both Start and OnEnable come here; subscribed_ keeps the two listeners from being added twice,
// which would handle one swipe two times.
void HeroController::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    EventDispatcherExtension::AddListener(EventID::Hero_Init_Skin,
                                          EventListener::Of(this, &HeroController::InitSkin));
    // The lambda holds a bare this, so the returned number must be kept and given back in
    // Unsubscribe before the hero goes away.
    swipeSubscription_ = SwipeDetector::Subscribe(
        [this](SwipeDirection direction, Vector2 velocity) { OnSwipe(direction, velocity); });
}

void HeroController::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    SwipeDetector::Unsubscribe(swipeSubscription_);
    swipeSubscription_ = 0;
    // This listener is found again by the same object and method as in Subscribe, while the swipe
    // lambda needs its kept number.
    EventDispatcherExtension::RemoveListener(EventID::Hero_Init_Skin,
                                             EventListener::Of(this, &HeroController::InitSkin));
}

void HeroController::SetRayCaster(bool on) {
    Camera* camera = Camera::main();
    if (!camera) return;
    auto* caster = camera->GetComponent<PhysicsRaycaster2D>();
    if (!caster) {
        // With no ray caster there is nothing to switch off, so none is added just to be disabled.
        if (!on) return;
        // A level camera without one still lets the hero be tapped.
        caster = camera->gameObject()->AddComponent<PhysicsRaycaster2D>();
    }
    caster->SetEnabled(on);
}

// ---------------------------------------------------------------------------------------------
// States

void HeroController::ChangeState(tw::HeroState heroStateNew) {
    // A dead state is final, asking for the current state does not restart its animation, and
    // isWin_, set 0.6 s into the victory sequence, freezes the state. The refusal is silent, so a
    // caller that depends on the change must look at HeroState afterwards, as the lava contact
    // does.
    if (IsDie() || heroStateNew == HeroState || isWin_) return;
    // Once the goal is reached the level is won: nothing kills the hero any more, so the level never
    // ends both passed and lost.
    if (goalReached_ && LosesTheLevel(heroStateNew)) return;
    using S = tw::HeroState;
    switch (heroStateNew) {
        case S::Off:
            IsRun = false;
            ApplyIdleShape();
            StopSideways();
            PlayAnimation(anim_off, false);
            break;
        case S::Idle2:
            IsRun = false;
            // Idle2 takes the walking capsules; in this switch the idle pair belongs to Off.
            // Sideways speed is not stopped here either, unlike in Off and Happy.
            ApplyWalkShape();
            PlayAnimation(anim_idle, true);
            break;
        case S::Stun:
            IsRun = false;
            ApplyWalkShape();
            PlayAnimation(anim_stun, false);
            // The idle loop is queued behind the single stun animation. HeroState stays Stun while
            // it plays, so a later change to Idle2 is still a real change.
            if (skeletonAnimation) skeletonAnimation->AddAnimation(anim_idle, true, 0);
            break;
        case S::Walk:
            // The one state here that turns IsRun on; it gives the body no speed itself.
            IsRun = true;
            ApplyWalkShape();
            PlayAnimation(anim_walk, true);
            break;
        case S::Happy:
            IsRun = false;
            // Only the solid capsule changes; the trigger keeps the shape of the state before.
            ApplySolid(BoxStandWalk_Offset_Collision, BoxStandWalk_Size_Collision);
            SetMaterial(ms1);
            StopSideways();
            PlayAnimation(anim_happy, true);
            // About one time in three the first clip is played, otherwise the second.
            PlaySound(Random::Range(0, 90) < 30 ? &SoundManager::Tur_win1 : &SoundManager::Tur_win2);
            break;
        case S::Die:
        case S::Die_By_Fire:
        case S::Die_By_Lava:
        case S::Die_By_Monster:
        case S::Die_By_Spider:
        case S::Die_By_Lightning:
            EnterDeath(heroStateNew);
            break;
        default:
            Log::Error("HeroAnimationController ChangeState not handle state " + HeroStateName(heroStateNew));
            // Returns before the state is stored, so an unhandled value leaves the hero as it was.
            return;
    }
    // Stored last: during the steps above, HeroState and IsDie still tell the old state.
    HeroState = heroStateNew;
}

// Flags and material, capsules, animation, death sound, the body, the lose sequence; the caller stores
// the state.
void HeroController::EnterDeath(tw::HeroState state) {
    using S = tw::HeroState;
    IsRun = false;
    // Set for these two deaths; the others leave IsLock as they found it.
    if (state == S::Die_By_Monster || state == S::Die_By_Spider) IsLock = true;
    SetMaterial(ms1);

    // The plain death has a solid shape of its own, lightning uses the idle one, and the other
    // four use the walking one.
    if (state == S::Die)
        ApplySolid(BoxHeroDie_Offset_Collision, BoxHeroDie_Size_Collision);
    else if (state == S::Die_By_Lightning)
        ApplySolid(BoxStandIdle_Offset_Collision, BoxStandIdle_Size_Collision);
    else
        ApplySolid(BoxStandWalk_Offset_Collision, BoxStandWalk_Size_Collision);
    // The trigger takes the walking shape in every death, even where the solid capsule differs.
    ApplyTrigger(BoxStandWalk_Offset_Trigger, BoxStandWalk_Size_Trigger);

    // The monster and lightning animations loop; the other four play once.
    switch (state) {
        case S::Die:
            PlayAnimation(anim_die, false);
            break;
        case S::Die_By_Fire:
            PlayAnimation(anim_die_by_fire, false);
            break;
        case S::Die_By_Lava:
            PlayAnimation(anim_die_by_lava, false);
            break;
        case S::Die_By_Monster:
            PlayAnimation(anim_die_by_monster, true);
            break;
        case S::Die_By_Spider:
            PlayAnimation(anim_die_by_Spider, false);
            break;
        // Die_By_Lightning, the one state left of the six that ChangeState passes on.
        default:
            PlayAnimation(anim_die_by_linghtning, true);
            break;
    }

    // Played in addition to the random death sound that follows.
    if (state == S::Die_By_Lightning) PlaySound(&SoundManager::Electric_Shock);
    PlayDeathSound();

    if (state == S::Die_By_Lightning) {
        // Held in the air where the bolt caught it.
        if (heroRigidbody) {
            // A kinematic body ignores gravity but still moves by its velocity, so both calls are
            // needed to hold it still.
            heroRigidbody->SetBodyType(RigidbodyType2D::Kinematic);
            heroRigidbody->SetVelocity(Vector2::zero());
        }
        currentVelocity = Vector2::zero();
    } else {
        // Vertical speed is kept, so a hero killed in mid-air goes on falling.
        StopSideways();
    }

    // A level is lost once: a second death (a monster's grip turned into a trap death) plays its own
    // animation but takes no second life and opens no second lose popup.
    if (!levelLost_) {
        // From here HasLost is true and IEShowPanelWin ends at once, even if the state does not
        // yet count as dead.
        levelLost_ = true;
        // Seconds until the lose popup, fixed by the first death: a monster's grip gives 3, and a
        // lava death after it does not stretch that to 4.
        const float delay = (state == S::Die_By_Lava || state == S::Die_By_Lightning) ? 4.0f : 3.0f;
        loseSequence_ = StartSequence(LoseSequence(delay));
    }
}

// ---------------------------------------------------------------------------------------------
// Dressing

void HeroController::InitSkin(const std::any&) {
    // A mummy keeps its wrapping when a skin notice arrives.
    if (IsMummies) return;
    SkeletonAnimation* body = skeletonAnimation.Get();
    if (!body) return;
    // The skin's name is the prefix plus the chosen number: "skin" and 3 give "skin3".
    body->SetSkin(skin + std::to_string(SaveLoadData::Data.IdSkinCharacter));
    // Resetting the slots drops attachments left from the former skin; applying the animation
    // state afterwards brings back the current pose over the setup one.
    body->SetSlotsToSetupPose();
    body->ApplyState();
}

// The flag is set before the skeleton is looked for, so later skin notices are ignored even if
// there was none to dress.
void HeroController::InitSkinMummies() {
    IsMummies = true;
    SkeletonAnimation* body = skeletonAnimation.Get();
    if (!body) return;
    body->SetSkin(skin_xac_uop);
    body->SetSlotsToSetupPose();
    body->ApplyState();
}

// ---------------------------------------------------------------------------------------------
// Small steps shared by the states, pushes and locks

void HeroController::SetMaterial(const PhysicsMaterialRef& material) {
    if (heroRigidbody) heroRigidbody->SetSharedMaterial(material);
}

// Clears x on the body and in currentVelocity together, so the two agree, and leaves y to gravity.
// Without a body, currentVelocity stays untouched.
void HeroController::StopSideways() {
    if (!heroRigidbody) return;
    const Vector2 v = heroRigidbody->velocity();
    heroRigidbody->SetVelocity({0, v.y});
    currentVelocity.x = 0;
}

// Writes to the body alone; currentVelocity is left to the caller.
void HeroController::SetVelocity(Vector2 v) {
    if (heroRigidbody) heroRigidbody->SetVelocity(v);
}

void HeroController::ApplySolid(Vector2 offset, Vector2 size) {
    if (CapsuleCollider2D* c = _capsuleCollider2DCollision.Get()) c->SetShape(offset, size);
}

void HeroController::ApplyTrigger(Vector2 offset, Vector2 size) {
    if (CapsuleCollider2D* c = _capsuleCollider2DTrigger.Get()) c->SetShape(offset, size);
}

void HeroController::ApplyIdleShape() {
    ApplyTrigger(BoxStandIdle_Offset_Trigger, BoxStandIdle_Size_Trigger);
    ApplySolid(BoxStandIdle_Offset_Collision, BoxStandIdle_Size_Collision);
}

void HeroController::ApplyWalkShape() {
    ApplyTrigger(BoxStandWalk_Offset_Trigger, BoxStandWalk_Size_Trigger);
    ApplySolid(BoxStandWalk_Offset_Collision, BoxStandWalk_Size_Collision);
}

void HeroController::PlayAnimation(const std::string& name, bool loop) {
    if (SkeletonAnimation* body = skeletonAnimation.Get()) body->SetAnimation(name, loop);
}

void HeroController::SetBlack(Color c) {
    if (SkeletonAnimation* body = skeletonAnimation.Get()) body->SetColorProperty("_Black", c);
}

// Takes a pointer to a member rather than a clip, so the clip is read only once a sound manager is
// known to exist and callers need no check.
void HeroController::PlaySound(AudioClipPtr SoundManager::*clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->*clip, 1, false);
}

// The strings are names of their own, apart from the C++ members, so renaming a member does not
// require changing its string. ms0 and ms1 are not listed because Awake makes them, nor are the
// sequence handles and the private flags, which belong to the running level.
void HeroController::Reflect(TypeInfo<HeroController>& t) {
    t.Field("skeletonAnimation", &HeroController::skeletonAnimation)
        .Field("anim_die", &HeroController::anim_die)
        .Field("anim_die_by_fire", &HeroController::anim_die_by_fire)
        .Field("anim_die_by_lava", &HeroController::anim_die_by_lava)
        .Field("anim_die_by_monster", &HeroController::anim_die_by_monster)
        .Field("anim_die_by_Spider", &HeroController::anim_die_by_Spider)
        .Field("anim_die_by_linghtning", &HeroController::anim_die_by_linghtning)
        .Field("anim_happy", &HeroController::anim_happy)
        .Field("anim_idle", &HeroController::anim_idle)
        .Field("anim_off", &HeroController::anim_off)
        .Field("anim_walk", &HeroController::anim_walk)
        .Field("anim_stun", &HeroController::anim_stun)
        .Field("anim_turn", &HeroController::anim_turn)
        .Field("heroRigidbody", &HeroController::heroRigidbody)
        .Field("Speed", &HeroController::Speed)
        .Field("speedHero", &HeroController::speedHero)
        .Field("layerHitCast", &HeroController::layerHitCast)
        .Field("layerHitRockBall", &HeroController::layerHitRockBall)
        .Field("activeSoundJump", &HeroController::activeSoundJump)
        .Field("possHit", &HeroController::possHit)
        .Field("HeroState", &HeroController::HeroState)
        .Field("BoxStand", &HeroController::BoxStand)
        .Field("IsRun", &HeroController::IsRun)
        .Field("IsJump", &HeroController::IsJump)
        .Field("IsLock", &HeroController::IsLock)
        .Field("IsShield", &HeroController::IsShield)
        .Field("IsMummies", &HeroController::IsMummies)
        .Field("currentVelocity", &HeroController::currentVelocity)
        .Field("BoxStandIdle_Offset_Trigger", &HeroController::BoxStandIdle_Offset_Trigger)
        .Field("BoxStandIdle_Size_Trigger", &HeroController::BoxStandIdle_Size_Trigger)
        .Field("BoxStandIdle_Offset_Collision", &HeroController::BoxStandIdle_Offset_Collision)
        .Field("BoxStandIdle_Size_Collision", &HeroController::BoxStandIdle_Size_Collision)
        .Field("BoxStandWalk_Offset_Trigger", &HeroController::BoxStandWalk_Offset_Trigger)
        .Field("BoxStandWalk_Size_Trigger", &HeroController::BoxStandWalk_Size_Trigger)
        .Field("BoxStandWalk_Offset_Collision", &HeroController::BoxStandWalk_Offset_Collision)
        .Field("BoxStandWalk_Size_Collision", &HeroController::BoxStandWalk_Size_Collision)
        .Field("BoxHeroDie_Offset_Collision", &HeroController::BoxHeroDie_Offset_Collision)
        .Field("BoxHeroDie_Size_Collision", &HeroController::BoxHeroDie_Size_Collision)
        .Field("_capsuleCollider2DCollision", &HeroController::_capsuleCollider2DCollision)
        .Field("_capsuleCollider2DTrigger", &HeroController::_capsuleCollider2DTrigger)
        .Field("skin", &HeroController::skin)
        .Field("skin_xac_uop", &HeroController::skin_xac_uop)
        .Op("ChangeState", &HeroController::ChangeState)
        .Op("InitSkinMummies", &HeroController::InitSkinMummies)
        .Op("AutoRun", &HeroController::AutoRun)
        .Op("AutoStop", &HeroController::AutoStop)
        .Op("SetGravityScaleHero", &HeroController::SetGravityScaleHero)
        .Op("AddForce", &HeroController::AddForce)
        .Op("AddForceFriction", &HeroController::AddForceFriction)
        .Op("AddForceFrictionAnimOff", &HeroController::AddForceFrictionAnimOff)
        .Op("AddForceFriction0", &HeroController::AddForceFriction0)
        .Op("AddForceTeleportZero", &HeroController::AddForceTeleportZero)
        .Op("LockPipeActive", &HeroController::LockPipeActive)
        .Op("LockMoveAnimOff", &HeroController::LockMoveAnimOff)
        .Op("LockMoveAnimIdle", &HeroController::LockMoveAnimIdle)
        .Op("UnLockMove", &HeroController::UnLockMove)
        .Op("UnLockPipe", &HeroController::UnLockPipe)
        .Op("KillByLava", &HeroController::KillByLava)
        .Op("KillByFire", &HeroController::KillByFire)
        .Op("KillByTrap", &HeroController::KillByTrap)
        .Op("KillByTrapLightning", &HeroController::KillByTrapLightning)
        .Op("KillByBee", &HeroController::KillByBee)
        .Op("KillBySpider", &HeroController::KillBySpider)
        .Op("KillByTreaSure", &HeroController::KillByTreaSure)
        .Op("KillByMonter", &HeroController::KillByMonter)
        .Op("IEShowPanelWin", &HeroController::IEShowPanelWin)
        .Op("ActiveShield", &HeroController::ActiveShield)
        .Op("SetRigidBodyHeroWin", &HeroController::SetRigidBodyHeroWin)
        .Op("SetRigidBodyHeroLose", &HeroController::SetRigidBodyHeroLose);
}

}  // namespace tw
