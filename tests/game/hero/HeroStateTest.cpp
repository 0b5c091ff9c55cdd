// The hero's state machine: which requests it obeys, what each state does on entry, its dressing and
// its start in a level.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/PhysicsRaycaster2D.h"
#include "game/core/EventDispatcher.h"
#include "tests/game/hero/HeroSandbox.h"

namespace tw::test {
namespace {

using S = HeroState;

// These tests drive the hero's state machine through ChangeState and read back what a state's
// entry leaves on the hero: flags, the two capsules, the physics material, velocity and the
// animation on track 0. The fixture loads a fresh sandbox before each test, and some tests load it
// again because a dead hero refuses further changes. Most checks run right after the request, with
// no step between, so physics cannot blur the result. The last tests cover the skin, which follows
// the saved id at level start and on the skin notice.
class HeroStateTest : public HeroSandbox {};

TEST_F(HeroStateTest, StartsIdleAndReadyForTaps) {
    EXPECT_EQ(hero->HeroState, S::Idle2);
    EXPECT_EQ(Animation(), "idle");
    // The fixture resets the save data before loading, so the default id decides this skin.
    EXPECT_EQ(Skin(), "skin0");
    EXPECT_EQ(body->sharedMaterial(), hero->ms1);
    EXPECT_EQ(hero->ms0->name(), "Ms0");
    EXPECT_FLOAT_EQ(hero->ms0->friction(), 0);
    EXPECT_EQ(hero->ms1->name(), "Ms1");
    EXPECT_FLOAT_EQ(hero->ms1->friction(), 1);
    EXPECT_FLOAT_EQ(hero->speedHero, hero->Speed);
    EXPECT_EQ(hero->skeletonAnimation->GetColor("_Black"), Color(0, 0, 0, 1));
    // Taps reach the hero through this raycaster, so a level that began with it disabled would
    // leave the hero deaf to them.
    auto* caster = Camera::main()->GetComponent<PhysicsRaycaster2D>();
    ASSERT_NE(caster, nullptr);
    EXPECT_TRUE(caster->enabled());
}

TEST_F(HeroStateTest, RequestsThatAreIgnored) {
    // The same state again does nothing, not even restarting the animation.
    hero->ChangeState(S::Walk);
    // Moves the track time off zero; otherwise a restarted animation would look the same as one
    // left alone.
    t.Step(20);
    TrackEntry walking = hero->skeletonAnimation->state().GetCurrent(0);
    const float playedFor = walking.TrackTime();
    hero->ChangeState(S::Walk);
    EXPECT_TRUE(hero->skeletonAnimation->state().GetCurrent(0) == walking);
    EXPECT_FLOAT_EQ(walking.TrackTime(), playedFor);

    // None and values outside the enumeration write the error line and change nothing.
    for (auto [bad, name] : {std::pair{S::None, "None"}, std::pair{static_cast<S>(42), "42"}}) {
        // A new capture for each value, so the line logged for None cannot satisfy the check for
        // 42.
        LogCapture log;
        hero->ChangeState(bad);
        EXPECT_TRUE(
            log.Contains(std::string("HeroAnimationController ChangeState not handle state ") + name));
        EXPECT_EQ(hero->HeroState, S::Walk);
    }

    // A monster's grip can be left; a dead state cannot.
    hero->ChangeState(S::Die_By_Monster);
    // Being locked and being dead are separate: the grip locks the hero, yet IsDie stays false and
    // the Idle2 request below is obeyed.
    EXPECT_TRUE(hero->IsLock);
    EXPECT_FALSE(hero->IsDie());
    hero->ChangeState(S::Idle2);
    EXPECT_EQ(hero->HeroState, S::Idle2);
    hero->ChangeState(S::Die_By_Lava);
    hero->ChangeState(S::Idle2);
    EXPECT_EQ(hero->HeroState, S::Die_By_Lava);
    EXPECT_TRUE(hero->IsDie());
}

// Each state's entry from a walking hero moving sideways.
TEST_F(HeroStateTest, EntryActionsOfEachState) {
    // The capsule shape expected after entry. Unchanged means the state must leave the marker
    // shape in place.
    enum Shape { Idle, Walking, DieShape, Unchanged };
    struct Row {
        S state;
        bool isRun;
        Shape solid, trigger;
        // False in ms1 means the walk's ms0 is still on. stopsSideways concerns x only: from {2,
        // 1}, Off leaves {0, 1} and Idle2 leaves {2, 1}.
        bool ms1, stopsSideways;
        const char* animation;
        bool loop;
        // A kinematic row also expects the vertical speed gone, so Die_By_Lightning ends at {0,
        // 0}.
        bool kinematic, locked;
    };
    const Row rows[] = {
        {S::Off, false, Idle, Idle, false, true, "off", false, false, false},
        {S::Idle2, false, Walking, Walking, false, false, "idle", true, false, false},
        {S::Stun, false, Walking, Walking, false, false, "stun", false, false, false},
        {S::Happy, false, Walking, Unchanged, true, true, "happy", true, false, false},
        {S::Die, false, DieShape, Walking, true, true, "die", false, false, false},
        {S::Die_By_Fire, false, Walking, Walking, true, true, "die_by_fire", false, false, false},
        {S::Die_By_Lava, false, Walking, Walking, true, true, "die_by_lava", false, false, false},
        {S::Die_By_Monster, false, Walking, Walking, true, true, "die_by_monster", true, false, true},
        {S::Die_By_Spider, false, Walking, Walking, true, true, "die_by_spider", false, false, true},
        {S::Die_By_Lightning, false, Idle, Walking, true, true, "die_by_lightning", true, true, false},
    };
    const Vector2 marker{0.123f, 0.456f};  // a shape no state sets
    for (const Row& row : rows) {
        SCOPED_TRACE(HeroStateName(row.state));
        // Each row needs a new hero, since the one before may be in a dead state that ignores
        // ChangeState.
        LoadSandbox();
        Place(SandboxSpot::LaneB);
        hero->AutoRun();
        t.Step(10);
        // Set after the walk has begun, because the walk's own shapes would hide whether the new
        // state set Walking shapes or touched nothing.
        hero->_capsuleCollider2DCollision->SetShape(marker, marker);
        hero->_capsuleCollider2DTrigger->SetShape(marker, marker);
        // Both parts are non-zero and x differs from the walking speed of 1, so a kept, cleared or
        // rewritten velocity can be told apart.
        body->SetVelocity({2, 1});
        hero->ChangeState(row.state);

        EXPECT_EQ(hero->HeroState, row.state);
        EXPECT_EQ(hero->IsRun, row.isRun);
        auto expectShape = [&](CapsuleCollider2D* c, Shape shape, Vector2 idleO, Vector2 idleS, Vector2 walkO,
                               Vector2 walkS) {
            Vector2 o = marker, s = marker;
            if (shape == Idle) o = idleO, s = idleS;
            if (shape == Walking) o = walkO, s = walkS;
            // Reads the collision fields whichever capsule is passed, so DieShape only fits the
            // solid column.
            if (shape == DieShape) o = hero->BoxHeroDie_Offset_Collision, s = hero->BoxHeroDie_Size_Collision;
            EXPECT_EQ(c->offset(), o);
            EXPECT_EQ(c->size(), s);
        };
        expectShape(hero->_capsuleCollider2DCollision, row.solid, hero->BoxStandIdle_Offset_Collision,
                    hero->BoxStandIdle_Size_Collision, hero->BoxStandWalk_Offset_Collision,
                    hero->BoxStandWalk_Size_Collision);
        expectShape(hero->_capsuleCollider2DTrigger, row.trigger, hero->BoxStandIdle_Offset_Trigger,
                    hero->BoxStandIdle_Size_Trigger, hero->BoxStandWalk_Offset_Trigger,
                    hero->BoxStandWalk_Size_Trigger);
        EXPECT_EQ(body->sharedMaterial(), row.ms1 ? hero->ms1 : hero->ms0);
        EXPECT_FLOAT_EQ(body->velocity().x, row.stopsSideways ? 0.0f : 2.0f);
        EXPECT_FLOAT_EQ(body->velocity().y, row.kinematic ? 0.0f : 1.0f);
        EXPECT_EQ(body->isKinematic(), row.kinematic);
        EXPECT_EQ(hero->IsLock, row.locked);
        TrackEntry e = hero->skeletonAnimation->state().GetCurrent(0);
        ASSERT_TRUE(e);
        EXPECT_EQ(e.AnimationName(), row.animation);
        EXPECT_EQ(e.Loop(), row.loop);
    }
}

TEST_F(HeroStateTest, StunFallsBackToIdleWhenItsAnimationEnds) {
    hero->ChangeState(S::Stun);
    EXPECT_EQ(Animation(), "stun");
    // Read before stepping, because once the stun has ended track 0 holds the idle animation
    // instead.
    const float length = hero->skeletonAnimation->state().GetCurrent(0).AnimationDuration();
    t.StepSeconds(length + 0.1f);
    EXPECT_EQ(Animation(), "idle");
    EXPECT_EQ(hero->HeroState, S::Stun);  // the state stays until something changes it
}

TEST_F(HeroStateTest, LightningLeavesTheHeroHangingWhereItWas) {
    Place(SandboxSpot::InAir, 0);
    // Gives the hero downward speed first, so the state has to cancel a fall already under way.
    // Lane B lies 1.9 units below this spot, leaving ample room for a missed stop to show.
    t.Step(5);  // falling
    const Vector2 caught = Position();
    hero->ChangeState(S::Die_By_Lightning);
    t.StepSeconds(1.0f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NEAR(Position().y, caught.y, 1e-3f);
}

TEST_F(HeroStateTest, DressingFollowsTheWornSkinUntilTheMummyFreezesIt) {
    SaveLoadData::Data.IdSkinCharacter = 3;
    // Changing the saved id does not redress the hero by itself; the notice makes it read the id
    // again.
    EventDispatcherExtension::PostEvent(EventID::Hero_Init_Skin);
    EXPECT_EQ(Skin(), "skin3");
    hero->InitSkinMummies();
    EXPECT_TRUE(hero->IsMummies);
    EXPECT_EQ(Skin(), "skin_xac_uop");
    SaveLoadData::Data.IdSkinCharacter = 5;
    EventDispatcherExtension::PostEvent(EventID::Hero_Init_Skin);
    EXPECT_EQ(Skin(), "skin_xac_uop");
    // A hero switched off and on again still hears the skin notice (and nothing twice).
    hero->IsMummies = false;
    hero->gameObject()->SetActive(false);
    hero->gameObject()->SetActive(true);
    EventDispatcherExtension::PostEvent(EventID::Hero_Init_Skin);
    EXPECT_EQ(Skin(), "skin5");
    // The right skin alone would not reveal a second registration, which would just dress the hero
    // twice; the count would then be 2.
    EXPECT_EQ(EventDispatcher::Instance->ListenerCount(EventID::Hero_Init_Skin), 1u);
}

TEST_F(HeroStateTest, LevelStartDressesAndClearsTheFlags) {
    SaveLoadData::Data.IdSkinCharacter = 12;
    SaveLoadData::Data.CurrentLevel = 4;
    // The hero from SetUp was dressed before the id became 12. Loading again makes a new one that
    // must pick it up at its start, with no notice posted here.
    LoadSandbox();
    EXPECT_EQ(Skin(), "skin12");
    EXPECT_FALSE(hero->IsRun || hero->IsJump || hero->IsLock || hero->IsShield || hero->IsMummies);
}

}  // namespace
}  // namespace tw::test
