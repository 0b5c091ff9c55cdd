#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/core/GameConfig.h"
#include "game/mechanisms/Elevator.h"
#include "game/mechanisms/MovePathController.h"
#include "game/mechanisms/MovePossInOut.h"
#include "game/mechanisms/ShakeController.h"
#include "game/mechanisms/Teleport.h"
#include "tests/game/mechanisms/MechanismFixture.h"

namespace tw::test {
namespace {

class PlatformsTest : public MechanismFixture {
protected:
    // An elevator at the origin: a kinematic root, the platform (solid box with a riding area above
    // it) at local y 0, a gear beside it, travelling between 0 (off) and 3 (on).
    Elevator* MakeElevator() {
        GameObject* root = GameObject::Create("Elevator");
        Body(root, RigidbodyType2D::Kinematic);
        GameObject* platform = Box("Platform", {0, 0}, {2.0f, 0.3f}, false, root->transform());
        auto* area = platform->AddComponent<BoxCollider2D>();
        area->SetIsTrigger(true);
        area->SetSize({1.8f, 0.6f});
        area->SetOffset({0, 0.4f});
        GameObject* gear = GameObject::Create("Gear", root->transform());
        auto* e = root->AddComponent<Elevator>();
        e->icon = platform;
        e->iconGearn = gear;
        e->positionOn = 3;
        e->positionOff = 0;
        e->layerHitCast = {"Item"};
        e->Awake();
        return e;
    }
    static float Y(const Ref<GameObject>& go) { return go->transform()->localPosition().y; }
    static float GearAngle(Elevator* e) { return e->iconGearn->transform()->localEulerAngles().z; }

    // A path mover whose target starts at the first of the given markers.
    MovePathController* MakePath(std::vector<Vector2> markers, bool autoMove = false) {
        GameObject* root = GameObject::Create("Mover");
        root->SetActive(false);
        auto* m = root->AddComponent<MovePathController>();
        for (Vector2 p : markers) {
            GameObject* marker = GameObject::Create("Marker");
            marker->transform()->SetPosition({p.x, p.y, 0});
            m->Path.push_back(marker);
        }
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition({markers[0].x, markers[0].y, 0});
        m->Target = target;
        m->HaveAutoMove = autoMove;
        root->SetActive(true);
        return m;
    }
    static Vector3 At(MovePathController* m) { return m->Target->transform()->position(); }
};

TEST_F(PlatformsTest, ElevatorTravelTimeFollowsWhereItStandsAndTheGearTurnsWithIt) {
    // (requests with the seconds after each, expected platform y at the end)
    struct Case {
        std::vector<std::pair<bool, float>> steps;
        float y;
    };
    const Case cases[] = {
        {{{false, 0.5f}}, 0},                // the first false: it already is off
        {{{true, 1.9f}}, 3},                 // a full travel in 1.8 s
        {{{true, 0.9f}, {false, 0.95f}}, 0},  // back from halfway in 0.9 s
        {{{true, 0.9f}, {true, 0.5f}}, 2.33f},  // a repeat changes nothing: still on its way
    };
    for (const Case& c : cases) {
        Elevator* e = MakeElevator();
        for (auto [on, seconds] : c.steps) {
            e->OnSwitchDone(on);
            t.StepSeconds(seconds);
        }
        EXPECT_NEAR(Y(e->icon), c.y, 0.06f);
        Object::Destroy(e->gameObject());
        t.Step();
    }

    // The gear's turn over one frame: clockwise on the way on, back the other way on the way off.
    Elevator* e = MakeElevator();
    auto turnOverAFrame = [&] {
        const float before = GearAngle(e);
        t.Step();
        return Mathf::DeltaAngle(before, GearAngle(e));
    };
    e->OnSwitchDone(true);
    EXPECT_NEAR(turnOverAFrame(), -10, 1e-3f);
    t.StepSeconds(0.9f);
    EXPECT_NEAR(e->iconMovePercent, 0, 1e-5f);
    e->OnSwitchDone(false);
    EXPECT_NEAR(e->iconMovePercent, 0.5f, 0.03f);
    EXPECT_NEAR(turnOverAFrame(), 10, 1e-3f);
}

TEST_F(PlatformsTest, ElevatorWithSomethingUnderItHaltsWhenTheHeroStepsOnAndDoesNotCarryIt) {
    for (bool obstacle : {false, true}) {
        SCOPED_TRACE(obstacle);
        Elevator* e = MakeElevator();
        e->icon->transform()->SetLocalPosition({0, 1.5f, 0});
        if (obstacle) {
            GameObject* crate = Box("Crate", {0, 1.2f}, {0.4f, 0.4f});
            crate->SetLayer(Layers::NameToLayer("Item"));
        }
        e->lastChange = true;
        e->OnSwitchDone(false);  // on its way down
        GameObject* hero = HeroBody({0, 1.7f});
        hero->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        t.StepSeconds(0.1f);
        EXPECT_EQ(e->moveTweener.IsActive(), !obstacle);
        EXPECT_EQ(hero->transform()->parent() == e->icon->transform(), !obstacle);
        if (obstacle) {
            // Halted where it is until the switch changes: then it goes towards the other end.
            const float halted = Y(e->icon);
            t.StepSeconds(0.3f);
            EXPECT_EQ(Y(e->icon), halted);
            e->OnSwitchDone(true);
            t.StepSeconds(1.8f);
            EXPECT_NEAR(Y(e->icon), 3, 1e-4f);
        }
        hero->transform()->SetPosition({6, 6, 0});  // off the platform: let go
        t.StepSeconds(0.1f);
        EXPECT_EQ(hero->transform()->parent(), nullptr);
        Object::Destroy(e->gameObject());
        Object::Destroy(hero);
        t.Step();
    }
}

TEST_F(PlatformsTest, RidersAreCarriedAndReleasedAtBothEnds) {
    // The path mover carries the hero from one end to the other; it steps off at each end.
    MovePathController* m = MakePath({{0, 0}, {3, 0}});
    m->TriggerHero = true;
    Body(m->gameObject(), RigidbodyType2D::Kinematic);
    m->Target->transform()->SetParent(m->gameObject()->transform(), true);
    GameObject* deck = Box("Deck", {0, 0}, {1.6f, 0.3f}, false, m->Target->transform());
    auto* area = deck->AddComponent<BoxCollider2D>();
    area->SetIsTrigger(true);
    area->SetSize({1.4f, 0.6f});
    area->SetOffset({0, 0.4f});
    GameObject* hero = HeroBody({0, 0.6f});
    for (int leg = 0; leg < 2; ++leg) {
        SCOPED_TRACE(leg);
        t.StepSeconds(0.6f);
        ASSERT_EQ(hero->transform()->parent(), m->Target->transform());
        m->ChangInOutBool();
        t.StepSeconds(0.7f);
        const float end = leg == 0 ? 3.0f : 0.0f;
        EXPECT_NEAR(hero->transform()->position().x, end, 0.1f);
        hero->transform()->SetPosition({end, 4, 0});  // jumps off
        t.StepSeconds(0.05f);
        EXPECT_EQ(hero->transform()->parent(), nullptr);
        hero->transform()->SetPosition({end, 0.6f, 0});  // and back on for the return
    }

    // A plain riding area carries whoever stands in it, and lets go when it leaves.
    GameObject* raft = Box("Raft", {8, 0}, {1, 1}, true);
    Body(raft, RigidbodyType2D::Kinematic);
    raft->AddComponent<SetParentHero>();
    hero->transform()->SetPosition({8, 0, 0});
    t.StepSeconds(0.05f);
    EXPECT_EQ(hero->transform()->parent(), raft->transform());
    hero->transform()->SetPosition({12, 4, 0});
    t.StepSeconds(0.05f);
    EXPECT_EQ(hero->transform()->parent(), nullptr);
}

TEST_F(PlatformsTest, PathMoverAlternatesRunsAndShuttlesForeverWhenAuto) {
    // Two segments of 3 units at 0.2 s a unit: 1.2 s each way.
    MovePathController* m = MakePath({{0, 0}, {3, 0}, {3, 3}});
    EXPECT_NEAR(m->timeMove, 6, 1e-5f);
    struct Leg {
        float seconds;
        Vector2 at;
        bool running;
    };
    m->ChangInOutBool();
    m->ChangInOutBool();  // ignored: a run is in progress
    for (Leg leg : {Leg{0.5f, {2.5f, 0}, true}, Leg{0.75f, {3, 3}, false}}) {
        t.StepSeconds(leg.seconds);
        EXPECT_NEAR(At(m).x, leg.at.x, 0.06f);
        EXPECT_NEAR(At(m).y, leg.at.y, 0.06f);
        EXPECT_EQ(m->isRun, leg.running);
    }
    m->ChangInOutBool();  // the way back
    t.StepSeconds(1.25f);
    EXPECT_NEAR(At(m).x, 0, 1e-4f);
    EXPECT_NEAR(At(m).y, 0, 1e-4f);
    EXPECT_FALSE(m->DirectTrue);

    MovePathController* shuttle = MakePath({{0, 0}, {2, 0}}, true);  // 0.4 s a leg
    struct Sample {
        float at, x;
    };
    float now = 0;
    for (Sample s : {Sample{0.2f, 1}, Sample{0.4f, 2}, Sample{0.6f, 1}, Sample{0.8f, 0}, Sample{1.0f, 1}}) {
        t.StepSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(At(shuttle).x, s.x, 0.09f) << s.at;  // within a frame
        shuttle->ChangInOutBool();  // no effect on an endless shuttle
    }

    // A mover placed away from the origin still runs through its markers where they stand.
    MovePathController* placed = MakePath({{4, 4}, {6, 4}});
    placed->gameObject()->transform()->SetPosition({5, 1, 0});
    placed->Target->transform()->SetParent(placed->gameObject()->transform(), true);
    placed->Awake();
    placed->ChangInOutBool();
    t.StepSeconds(0.45f);
    EXPECT_NEAR(At(placed).x, 6, 1e-4f);
    EXPECT_NEAR(At(placed).y, 4, 1e-4f);

    MovePathController* single = MakePath({{1, 1}});  // one marker: length 0, a run of no time
    single->ChangInOutBool();
    EXPECT_FALSE(single->isRun);
}

TEST_F(PlatformsTest, SliderMovesOnEveryRequestAndTheShakerComesBackToRest) {
    GameObject* block = GameObject::Create("Block");
    auto* slider = GameObject::Create("Slider")->AddComponent<MovePossInOut>();
    slider->Target = block;
    slider->PossIn = {0, 2};
    slider->PossOut = {1, 0};
    for (bool in : {true, true, false}) {
        slider->ChangInOutBool(in);
        EXPECT_TRUE(slider->tween.IsActive());
        t.StepSeconds(0.25f);
        const Vector2 want = in ? slider->PossIn : slider->PossOut;
        EXPECT_NEAR(block->transform()->localPosition().x, want.x, 1e-4f);
        EXPECT_NEAR(block->transform()->localPosition().y, want.y, 1e-4f);
    }

    auto* shaker = GameObject::Create("Shaker")->AddComponent<ShakeController>();
    shaker->Bar = block;
    shaker->Streng = 8;
    shaker->Change();
    t.StepSeconds(0.08f);
    EXPECT_NE(block->transform()->localEulerAngles().z, 0);
    t.StepSeconds(0.2f);
    EXPECT_NEAR(block->transform()->localEulerAngles().z, 0, 1e-3f);
}

class TeleportTest : public PlatformsTest {
protected:
    // A mouth at x = 0 whose teleporting trigger sends to (6, 0).
    TeleportInOut* MakePipe(StatusTeleport status) {
        GameObject* mouth = Box("Mouth", {0, 0}, {0.8f, 1.2f});
        GameObject* inner = Box("Inner", {0, 0}, {0.4f, 1.0f}, true, mouth->transform());
        GameObject* exit = GameObject::Create("Exit");
        exit->transform()->SetPosition({6, 0, 0});
        auto* controller = inner->AddComponent<TeleportController>();
        controller->TelePortOut = exit;
        controller->HeroDirectLeft = true;
        auto* pipe = mouth->AddComponent<TeleportInOut>();
        pipe->TeleportControler = inner;
        pipe->status = status;
        return pipe;
    }
    GameObject* KinematicHero(Vector2 at) {
        GameObject* hero = HeroBody(at);
        hero->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        return hero;
    }
};

TEST_F(TeleportTest, AClosedMouthIsSolidAndInertAndOpeningItWhileOverlappingTeleports) {
    TeleportInOut* pipe = MakePipe(StatusTeleport::Close);
    GameObject* hero = KinematicHero({0, -0.3f});
    t.StepSeconds(0.1f);
    EXPECT_FALSE(pipe->GetComponent<BoxCollider2D>()->isTrigger());
    EXPECT_FALSE(pipe->TeleportControler->activeSelf());
    EXPECT_NEAR(hero->transform()->position().x, 0, 1e-4f);  // inside it, and not sent anywhere

    // The flag switched while the hero overlaps: the live trigger hears it as a new entry.
    pipe->OpenCloseTeleportSwitchLever();
    EXPECT_EQ(pipe->status, StatusTeleport::Open);
    EXPECT_TRUE(pipe->GetComponent<BoxCollider2D>()->isTrigger());
    t.StepSeconds(0.1f);
    EXPECT_NEAR(hero->transform()->position().x, 6, 1e-4f);
    EXPECT_LT(hero->transform()->localScale().x, 0);  // arrives facing left

    pipe->OpenCloseTeleport(false);
    EXPECT_EQ(pipe->status, StatusTeleport::Close);
    EXPECT_FALSE(pipe->TeleportControler->activeSelf());
}

TEST_F(TeleportTest, EnteredTwiceTeleportsTwiceAndBoxesScatterAroundTheOffsetExit) {
    TeleportInOut* pipe = MakePipe(StatusTeleport::Open);
    GameObject* hero = KinematicHero({-3, -0.3f});
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        t.StepSeconds(0.05f);
        hero->transform()->SetPosition({0, -0.3f, 0});  // walks in
        t.StepSeconds(0.05f);
        EXPECT_NEAR(hero->transform()->position().x, 6, 1e-4f);
        hero->transform()->SetPosition({-3, -0.3f, 0});  // comes round again
    }

    auto* controller = pipe->TeleportControler->GetComponent<TeleportController>();
    controller->vecBoxWood = {0.5f, 1, 0};
    controller->CircleRandomPossOut = 0.5f;
    Random::InitState(7);
    for (int i = 0; i < 6; ++i) {
        GameObject* box = Box("Crate", {-3, 0}, {0.3f, 0.3f});
        box->SetTag(std::string(GameConfig::BoxWood));
        Body(box, RigidbodyType2D::Kinematic);
        t.StepSeconds(0.05f);
        box->transform()->SetPosition({0, 0, 0});
        t.StepSeconds(0.05f);
        const Vector3 p = box->transform()->position();
        EXPECT_LE(std::hypot(p.x - 6.5f, p.y - 1.0f), 0.5f + 0.02f);
        Object::Destroy(box);
    }
}

}  // namespace
}  // namespace tw::test
