// The rail claw (its template with the hero, a box and nothing), the cranes of a lever and a wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "game/core/EventDispatcher.h"
#include "game/machines/CartLv5.h"
#include "game/machines/Carts.h"
#include "game/machines/Crane.h"
#include "game/machines/LockedBody.h"
#include "game/monsters/Spiders.h"
#include "game/machines/RoMocLv15.h"
#include "game/machines/RoMocLv54.h"
#include "game/machines/RoMocLv64.h"
#include "game/machines/RoMocLv84.h"
#include "tests/game/mechanisms/MainSceneFixture.h"

namespace tw::test {
namespace {

// A floor whose top is y 0 from x -6 to 6, and the claw template with its carriage at y 4: the claw
// hangs at rope y -0.5 and a fixed drop takes it to rope y -3.4, its grab zone just into a hero or
// box standing on the floor under it.
class ClawTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        MakeFloor();
    }

    RoMocLv15* MakeClaw(float x = 0) {
        GameObject* machine =
            Instantiate(Prefab{"prefabs/machines/ClawMachine"}, {x, 4, 0}, Quaternion::identity());
        if (!machine) return nullptr;
        auto* claw = machine->GetComponent<RoMocLv15>();
        claw->PossX1 = 3;
        claw->PossX2 = x;
        claw->PossY1 = -0.5f;
        claw->PossY2 = -3.4f;
        return claw;
    }
    // A wooden box a claw may carry: tagged BoxWood, a dynamic body, a LockedBody.
    static GameObject* MakeBox(float x) {
        GameObject* box = GameObject::Create("Box");
        box->SetTag(std::string(GameConfig::BoxWood));
        box->transform()->SetPosition({x, 0.35f, 0});
        box->AddComponent<Rigidbody2D>();
        box->AddComponent<BoxCollider2D>()->SetSize({0.68f, 0.68f});
        box->AddComponent<LockedBody>();
        return box;
    }
    static float RopeY(RoMocLv15* claw) { return claw->RopeLope->transform()->localPosition().y; }
    // The first finger's turn, degrees in (-180, 180].
    static float Finger(RoMocLv15* claw) {
        const float z = claw->Hook2_1->transform()->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    static float X(RoMocLv15* claw) { return claw->transform()->localPosition().x; }
    // Runs a fixed drop to its end (down and back up) and a little more.
    void Drop(RoMocLv15* claw) {
        claw->MovePoos(true);
        t.StepSeconds(2.0f);
    }
};

TEST_F(ClawTest, AFixedDropClosesOnWhatItMeetsOrComesBackOpenAndEmpty) {
    // What stands under the claw, and whether the claw comes back up closed on it.
    enum class Under { Nothing, Hero, Box, UntaggedBox };
    struct Case {
        Under under;
        bool locked;
    };
    for (Case c : {Case{Under::Nothing, false}, Case{Under::Hero, true}, Case{Under::Box, true},
                   Case{Under::UntaggedBox, false}}) {
        SCOPED_TRACE(static_cast<int>(c.under));
        RoMocLv15* claw = MakeClaw(0);
        ASSERT_NE(claw, nullptr);
        HeroController* hero = MakeHero(c.under == Under::Hero ? 0 : -5);
        ASSERT_NE(hero, nullptr);
        GameObject* box = nullptr;
        if (c.under == Under::Box || c.under == Under::UntaggedBox) {
            box = MakeBox(0);
            if (c.under == Under::UntaggedBox) box->SetTag("Untagged");
            claw->AddTagTrigger.push_back(MakeBox(40));  // a sample of the tags it may grab
        }
        t.StepSeconds(0.3f);
        Drop(claw);

        EXPECT_FALSE(claw->isRunRomocY);
        EXPECT_NEAR(RopeY(claw), -0.5f, 1e-3f);
        EXPECT_EQ(claw->isLock, c.locked);
        EXPECT_NEAR(Finger(claw), c.locked ? 40.0f : -40.0f, 1e-3f);
        Transform* hold = claw->TargetHero->transform();
        if (c.under == Under::Hero) {
            EXPECT_EQ(hero->transform()->parent(), hold);
            EXPECT_TRUE(hero->IsLock);
        } else {
            EXPECT_EQ(hero->transform()->parent(), nullptr);
        }
        if (box) EXPECT_EQ(box->transform()->parent() == hold, c.under == Under::Box);
        for (GameObject* go : {claw->gameObject(), hero->gameObject()}) GameObject::Destroy(go);
        if (box) GameObject::Destroy(box);
        t.Step();
    }
}

TEST_F(ClawTest, TheCarriedHeroRidesTheRailAndIsLetGoWhereTheClawOpens) {
    // Seconds after the rail starts when the claw opens (the run from 0 to 3 takes 3 s), and where
    // the hero lands.
    struct Case {
        float openAfter;
        float heroX;
    };
    for (Case c : {Case{3.5f, 3.0f}, Case{1.5f, 1.5f}}) {
        SCOPED_TRACE(c.openAfter);
        RoMocLv15* claw = MakeClaw(0);
        HeroController* hero = MakeHero(0);
        t.StepSeconds(0.3f);
        Drop(claw);
        ASSERT_TRUE(claw->isLock);
        claw->MovePoosXBool(true);
        t.StepSeconds(c.openAfter);
        claw->RoMocUnlock();
        t.StepSeconds(0.2f);
        EXPECT_EQ(hero->transform()->parent(), nullptr);
        EXPECT_FALSE(hero->IsLock);
        EXPECT_TRUE(claw->isLock) << "still settling for half a second";
        t.StepSeconds(2.0f);
        EXPECT_FALSE(claw->isLock);
        EXPECT_NEAR(X(claw), 3.0f, 1e-3f) << "a release does not stop the carriage";
        EXPECT_NEAR(hero->transform()->position().x, c.heroX, 0.1f);
        EXPECT_NEAR(hero->transform()->position().y, 0.0f, 0.1f) << "fell to the floor";
        GameObject::Destroy(claw->gameObject());
        GameObject::Destroy(hero->gameObject());
        t.Step();
    }
}

TEST_F(ClawTest, ABoxLetGoIsForgottenSoALaterLockCannotSnatchItBack) {
    RoMocLv15* claw = MakeClaw(0);
    MakeHero(-5);
    GameObject* box = MakeBox(0);
    claw->AddTagTrigger.push_back(box);
    t.StepSeconds(0.3f);
    Drop(claw);
    ASSERT_EQ(box->transform()->parent(), claw->TargetHero->transform());
    EXPECT_EQ(box->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);

    claw->RoMocUnlock();
    t.StepSeconds(1.5f);
    EXPECT_EQ(box->transform()->parent(), nullptr);
    EXPECT_EQ(box->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_NEAR(box->transform()->position().y, 0.34f, 0.05f);

    claw->RoMocLock();  // closes, empty
    t.StepSeconds(0.5f);
    EXPECT_EQ(box->transform()->parent(), nullptr);
    EXPECT_NEAR(box->transform()->position().y, 0.34f, 0.05f);
    EXPECT_TRUE(claw->isLock) << "a direct lock closes even on nothing";
}

TEST_F(ClawTest, TheRailAndTheDropWaitForEachOther) {
    RoMocLv15* claw = MakeClaw(0);
    MakeHero(-5);
    t.StepSeconds(0.3f);
    claw->MovePoos(true);
    t.StepSeconds(0.3f);
    claw->MovePoosXBool(true);  // the rope is moving: ignored
    t.StepSeconds(2.0f);
    EXPECT_NEAR(X(claw), 0.0f, 1e-3f);

    claw->MovePoosXBool(true);
    t.StepSeconds(0.5f);
    claw->MovePoos(true);  // the carriage is moving: ignored
    EXPECT_FALSE(claw->isRunRomocY);
    t.StepSeconds(3.0f);
    EXPECT_NEAR(X(claw), 3.0f, 1e-3f);
    EXPECT_NEAR(RopeY(claw), -0.5f, 1e-3f);
}

TEST_F(ClawTest, AProbingDropStopsAtWhatItHitsOrAtItsLongestReach) {
    // Where the carriage stands (over the floor or past its end), the reach, and the deepest rope y.
    struct Case {
        float x;
        float distanceMax;
        float deepest;
    };
    // Over the floor the probe box (1 high, 0.4 under the head) meets it when the head is 0.9 above
    // it: rope y -3.1 at the rail's height of 4.
    for (Case c : {Case{0, 15, -3.1f}, Case{9, 2, -2.5f}}) {
        SCOPED_TRACE(c.x);
        RoMocLv15* claw = MakeClaw(c.x);
        MakeHero(-5);
        claw->DistanceMax = c.distanceMax;
        t.StepSeconds(0.3f);
        claw->MoveYCheckRaycast(true);
        float deepest = 0;
        for (int i = 0; i < 240; ++i) {
            t.Step();
            deepest = std::min(deepest, RopeY(claw));
        }
        EXPECT_NEAR(deepest, c.deepest, 0.1f);
        EXPECT_NEAR(RopeY(claw), -0.5f, 1e-3f) << "wound back to where it started";
        EXPECT_FALSE(claw->isRunRomocY);
        EXPECT_FALSE(claw->moveYCheckRaycast);
        GameObject::Destroy(claw->gameObject());
        t.Step();
    }
}

TEST_F(ClawTest, AnEmptySnapOpensClosesAndEndsClosed) {
    RoMocLv15* claw = MakeClaw(0);
    claw->RoMocUnlock();
    t.Step();
    EXPECT_NEAR(Finger(claw), -40.0f, 1e-3f);
    t.StepSeconds(0.5f);
    EXPECT_NEAR(Finger(claw), 40.0f, 1e-3f);
    EXPECT_FALSE(claw->isLock);
}

// The probing claws: the box claw takes anything carrying a LockedObject but never the hero, the
// monster claw only its monster; either comes back up once its probe meets the floor or its catch.
// The prop crate stops colliding while held: let go inside the claw, it must fall, not be caught again.
TEST_F(ClawTest, EachProbingClawTakesOnlyWhatItIsFor) {
    enum class Under { Nothing, Hero, Box, Monster, Spider, PropCrate };
    struct Case {
        const char* claw;
        Under under;
        bool held;
    };
    const Case cases[] = {
        {"BoxClaw", Under::Nothing, false}, {"BoxClaw", Under::Hero, false},
        {"BoxClaw", Under::Box, true},      {"BoxClaw", Under::Monster, false},
        {"MonsterClaw", Under::Nothing, false}, {"MonsterClaw", Under::Hero, false},
        {"MonsterClaw", Under::Box, false},     {"MonsterClaw", Under::Monster, true},
        {"MonsterClaw", Under::Spider, true},   {"BoxClaw", Under::Spider, false},
        {"BoxClaw", Under::PropCrate, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.claw) + " " + std::to_string(static_cast<int>(c.under)));
        GameObject* machine =
            Instantiate(Prefab{std::string("prefabs/machines/") + c.claw}, {0, 4, 0}, Quaternion::identity());
        ASSERT_NE(machine, nullptr);
        auto* claw = machine->GetComponent<RailClaw>();
        claw->PossY1 = -0.5f;
        HeroController* hero = MakeHero(c.under == Under::Hero ? 0 : -5);
        GameObject* thing = hero->gameObject();
        if (c.under == Under::Box) thing = MakeBox(0);
        if (c.under == Under::PropCrate)
            thing = Instantiate(Prefab{"prefabs/props/WoodBoxGrab"}, {0, 0.4f, 0}, Quaternion::identity());
        const bool spider = c.under == Under::Spider;
        GameObject* monster = Instantiate(Prefab{spider ? "prefabs/monsters/MonsterLv64" : "prefabs/creatures/Monster"},
                                          {c.under == Under::Monster || spider ? 0.0f : 5.0f, 0, 0},
                                          Quaternion::identity());
        if (c.under == Under::Monster || spider) thing = monster;
        if (auto* walker = monster->GetComponent<MonsterLv64>()) walker->SpeedMove = 0;  // stands still under the claw
        if (auto* m = machine->GetComponent<RoMocLv64>()) m->MonsterLv64 = monster;
        t.StepSeconds(0.5f);

        claw->MoveYCheckRaycast(true);
        t.StepSeconds(3.0f);
        EXPECT_FALSE(claw->isRunRomocY) << "wound back up";
        EXPECT_NEAR(claw->RopeLope->transform()->localPosition().y, -0.5f, 1e-3f);
        EXPECT_EQ(claw->isLock, c.held);
        EXPECT_EQ(thing->transform()->parent() == claw->TargetHero->transform(), c.held);

        if (c.held) {
            claw->RoMocLock();  // a second lock while holding changes nothing
            claw->MoveYCheckRaycast(true);  // the drop button lets go instead of dropping
            t.StepSeconds(1.5f);
            EXPECT_FALSE(claw->isLock);
            EXPECT_EQ(thing->transform()->parent(), nullptr);
            EXPECT_EQ(thing->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
            EXPECT_LT(thing->transform()->position().y, 0.6f) << "fell back to the floor";
            EXPECT_NEAR(claw->RopeLope->transform()->localPosition().y, -0.5f, 1e-3f) << "no drop";
        }
        for (GameObject* go : {machine, hero->gameObject(), monster}) GameObject::Destroy(go);
        if (c.under == Under::Box || c.under == Under::PropCrate) GameObject::Destroy(thing);
        t.Step();
    }
}

TEST_F(ClawTest, TheCartSeatsTheHeroOnceRunsToItsEndTipsAndThrowsItForward) {
    GameObject* cart = Instantiate(Prefab{"prefabs/machines/MineCart"}, {-2, 0, 0}, Quaternion::identity());
    auto* ride = cart->GetComponent<CartLv25>();
    ride->PossMoveX = 1;
    HeroController* hero = MakeHero(-2.6f);  // inside the cart's box
    t.StepSeconds(0.2f);
    EXPECT_EQ(hero->transform()->parent(), ride->Cart->transform()) << "seated";
    EXPECT_TRUE(hero->IsLock);
    t.StepSeconds(1.6f);
    EXPECT_NEAR(cart->transform()->localPosition().x, 1.0f, 1e-3f);
    EXPECT_EQ(hero->transform()->parent(), nullptr) << "thrown out";
    EXPECT_FALSE(hero->IsLock);
    float z = cart->transform()->localEulerAngles().z;
    if (z > 180) z -= 360;
    EXPECT_LT(z, -30.0f) << "tipped forward";
    const float thrownAt = hero->transform()->position().x;
    t.StepSeconds(1.0f);
    EXPECT_GE(hero->transform()->position().x, thrownAt) << "pushed forward, not back";
    EXPECT_EQ(hero->transform()->parent(), nullptr) << "the cart takes the hero only once";
}

TEST_F(ClawTest, TheGripperFetchesTheBoxHomeAndLetsItGoOutThere) {
    // The gripper's head hangs 1.25 under it: at y 1.6 its grab zone reaches a box on the floor.
    GameObject* machine = Instantiate(Prefab{"prefabs/machines/BoxGripper"}, {0, 1.6f, 0}, Quaternion::identity());
    auto* gripper = machine->GetComponent<RoMocLv54>();
    gripper->PossX1 = 0;
    gripper->PossX2 = 2;
    gripper->PossY1 = 2.6f;  // raised
    gripper->PossY2 = 1.6f;  // where it runs
    GameObject* box = Instantiate(Prefab{"prefabs/machines/CarryBox"}, {2, 0.34f, 0}, Quaternion::identity());
    t.StepSeconds(0.3f);

    gripper->MovePoosXLock();
    t.StepSeconds(0.3f);
    gripper->MovePoosXUnLock();  // still running: ignored
    t.StepSeconds(1.2f);
    EXPECT_FALSE(gripper->isRunRomoc);
    EXPECT_TRUE(gripper->isLock);
    EXPECT_NEAR(box->transform()->position().x, 0.0f, 0.05f) << "brought home";
    EXPECT_EQ(box->transform()->parent(), gripper->Target->transform()) << "gripped where it stood";
    gripper->MovePoosYBool(true);
    t.StepSeconds(1.1f);
    gripper->MovePoosYBool(false);
    t.StepSeconds(1.1f);
    EXPECT_NEAR(machine->transform()->position().y, 1.6f, 0.01f) << "lowered to PossY2";

    gripper->MovePoosXUnLock();
    t.StepSeconds(2.0f);
    EXPECT_FALSE(gripper->isLock);
    EXPECT_EQ(box->transform()->parent(), nullptr);
    EXPECT_NEAR(box->transform()->position().x, 2.0f, 0.1f) << "let go out there";
    EXPECT_NEAR(box->transform()->position().y, 0.34f, 0.05f) << "and fell to the floor";

    gripper->RoMocLock();  // nothing in reach: closes empty
    EXPECT_FALSE(gripper->isLock);
}

TEST_F(ClawTest, TheRidingCartKeepsALookAlikeDressedAndThrowsTheHeroOutAtTheSpring) {
    HeroController* hero = MakeHero(-4);
    GameObject* cart = Instantiate(Prefab{"prefabs/machines/RidingCart"}, {0, 0, 0}, Quaternion::identity());
    auto* ride = cart->GetComponent<CartLv5>();
    GameObject* latch = GameObject::Create("Latch");
    auto* control = GameObject::Create("Control")->AddComponent<GameControllerLv5>();
    control->Latch = latch;
    control->cart = ride;
    GameObject* spring = GameObject::Create("Spring");
    spring->SetTag(std::string(GameConfig::SpringLv5));
    spring->transform()->SetPosition({3, 0.4f, 0});
    auto* area = spring->AddComponent<BoxCollider2D>();
    area->SetSize({0.3f, 0.8f});
    area->SetIsTrigger(true);
    t.StepSeconds(0.3f);

    auto skinOf = [&] {
        const Skeleton* s = ride->HeroFake->GetComponent<SkeletonAnimation>()->skeleton();
        return s && s->skin() ? s->skin()->name : std::string();
    };
    EXPECT_FALSE(hero->gameObject()->activeSelf()) << "parked: the real hero is hidden";
    EXPECT_TRUE(ride->HeroFake->activeSelf());
    EXPECT_EQ(skinOf(), "skin0");
    SaveLoadData::Data.IdSkinCharacter = 1;
    EventDispatcherExtension::PostEvent(EventID::Hero_Init_Skin);
    EXPECT_EQ(skinOf(), "skin1") << "re-dressed at once";

    t.StepSeconds(1.0f);
    EXPECT_NEAR(cart->transform()->position().x, 0, 0.05f) << "waits for the latch";
    control->Box_MachineClick();
    t.StepSeconds(1.0f);
    EXPECT_TRUE(ride->IsRun);
    EXPECT_GT(cart->transform()->position().x, 0.8f);
    t.StepSeconds(1.5f);
    EXPECT_TRUE(hero->gameObject()->activeSelf()) << "thrown out at the spring";
    EXPECT_FALSE(ride->HeroFake->activeSelf());
    EXPECT_GT(hero->transform()->position().x, 1.5f);
}

TEST_F(ClawTest, TheRidingCartLetsItsRiderFallWhenItRollsIntoLava) {
    HeroController* hero = MakeHero(-4);
    GameObject* cart = Instantiate(Prefab{"prefabs/machines/RidingCart"}, {0, 0, 0}, Quaternion::identity());
    auto* ride = cart->GetComponent<CartLv5>();
    GameObject* lava = GameObject::Create("Lava");
    lava->SetTag(std::string(GameConfig::Lava));
    lava->transform()->SetPosition({2, 0.3f, 0});
    auto* area = lava->AddComponent<BoxCollider2D>();
    area->SetSize({0.3f, 0.8f});
    area->SetIsTrigger(true);
    t.StepSeconds(0.3f);
    ASSERT_FALSE(hero->gameObject()->activeSelf());

    ride->IsRun = true;
    t.StepSeconds(1.5f);
    EXPECT_FALSE(cart->activeSelf()) << "burnt";
    EXPECT_TRUE(hero->gameObject()->activeSelf()) << "the rider is not left hidden, or the level never ends";
    EXPECT_FALSE(ride->HeroFake->activeSelf());
    EXPECT_NEAR(hero->transform()->position().x, 1.1f, 0.4f) << "where the cart burnt";
}

// A crane with its chain at local y 0 when off and 3 when on, over 2 s.
class CraneTest : public MainSceneFixture {
protected:
    Crane* MakeCrane() {
        GameObject* root = GameObject::Create("Crane");
        auto* crane = root->AddComponent<Crane>();
        crane->chainObject = GameObject::Create("Chain", root->transform());
        crane->wheel = GameObject::Create("Wheel", root->transform());
        crane->chainMoveOff = 0;
        crane->chainMoveOn = 3;
        crane->actionTime = 2;
        t.Step();
        return crane;
    }
    static float ChainY(Crane* c) { return c->chainObject->transform()->localPosition().y; }
};

TEST_F(CraneTest, ALeverReversedHalfWayTakesOnlyTheShareOfTheTravelLeft) {
    // Lever changes with the seconds after each, and the chain's y at the end.
    struct Case {
        std::vector<std::pair<bool, float>> steps;
        float y;
    };
    const Case cases[] = {
        {{{false, 1.0f}}, 0},                   // already off: nothing moves
        {{{true, 1.0f}}, 1.5f},                 // half way in half the time
        {{{true, 2.1f}}, 3},                    // all the way
        {{{true, 1.0f}, {false, 1.05f}}, 0},    // reversed at half way: back in 1 s
        {{{true, 1.0f}, {false, 0.5f}}, 0.75f}, // half of that
        {{{true, 1.0f}, {true, 0.5f}}, 2.25f},  // a repeat does not restart the travel
    };
    for (const Case& c : cases) {
        Crane* crane = MakeCrane();
        for (auto [on, seconds] : c.steps) {
            crane->OnSwitchLeverChangeDone(on);
            t.StepSeconds(seconds);
        }
        EXPECT_NEAR(ChainY(crane), c.y, 0.06f);
        GameObject::Destroy(crane->gameObject());
        t.Step();
    }
}

TEST_F(CraneTest, TheWheelCraneFollowsOnlyItsOwnDirection) {
    GameObject* root = GameObject::Create("CraneLv3");
    root->SetActive(false);
    auto* crane = root->AddComponent<CraneLv3>();
    crane->chainObject = GameObject::Create("Chain", root->transform());
    crane->chainObject->transform()->SetLocalPosition({0.5f, 2, 0});
    crane->chainMoveOn = 2;
    crane->chainMoveOff = -1;
    crane->Direct_Left_Run = true;
    root->SetActive(true);
    t.Step();
    struct Case {
        float percent;
        bool isOn;
        float y;
    };
    for (Case c : {Case{0.5f, true, 0.5f}, Case{1.0f, false, 0.5f}, Case{1.5f, true, -1.0f}, Case{-1, true, 2}}) {
        crane->OnSteeringWheelChanged(c.percent, c.isOn);
        const Vector3 at = crane->chainObject->transform()->localPosition();
        EXPECT_NEAR(at.y, c.y, 1e-4f) << c.percent << (c.isOn ? " on" : " off");
        EXPECT_NEAR(at.x, 0.5f, 1e-4f);
    }
}

}  // namespace
}  // namespace tw::test
