// The level controls: who presses each pressure button, how the push-and-return switches time their
// travel, the growing bars' length and collider, the velocity bar, the glove bar and the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/controls/GloveBar.h"
#include "game/controls/GrowingBar.h"
#include "game/controls/PressureButton.h"
#include "game/controls/ReturnSwitch.h"
#include "game/controls/SnapPointer.h"
#include "game/controls/VelocityBar.h"
#include "game/core/GameConfig.h"
#include "tests/game/mechanisms/MechanismFixture.h"

namespace tw::test {
namespace {

using LevelControlsTest = MechanismFixture;

// A kinematic visitor parked away from the button; Visit moves it onto the trigger and back off.
GameObject* Visitor(const std::string& tag, bool twoColliders) {
    GameObject* go = GameObject::Create("Visitor " + tag);
    go->SetTag(tag);
    // The buttons' triggers reach 0.4 either side of the origin, so at x 4 the visitor is well
    // clear.
    go->transform()->SetPosition({4, 0, 0});
    // A kinematic body isn't moved by gravity, so the visitor stays exactly where a test puts it.
    go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    go->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});
    if (twoColliders) {  // as the hero: its body's capsule and a tagged trigger child
        GameObject* trigger = GameObject::Create("Trigger", go->transform());
        trigger->SetTag(tag);
        auto* capsule = trigger->AddComponent<CapsuleCollider2D>();
        capsule->SetSize({0.4f, 0.6f});
        capsule->SetIsTrigger(true);
    }
    return go;
}

struct ButtonRig {
    // Set by MakeButton; the engine owns the button, while the rig only points at it.
    PressureButton* button = nullptr;
    int raised = 0;
};

// A button of the given class with its cap, its event counted.
std::unique_ptr<ButtonRig> MakeButton(const std::string& cls) {
    // On the heap so that the counter's address, which the listener keeps, stays the same when the
    // rig is returned. The rig must live as long as the button can raise its event.
    auto rig = std::make_unique<ButtonRig>();
    GameObject* go = GameObject::Create(cls);
    go->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.4f});
    go->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    GameObject* cap = GameObject::Create("Cap", go->transform());
    cap->transform()->SetLocalPosition({0, PressureButton::CapUpY, 0});
    int* count = &rig->raised;
    auto down = [count] { ++*count; };
    // The classes declare their events separately and under two names, so the listener is added
    // through the concrete type. The name must be one of these seven: any other adds no button and
    // leaves the pointer below null.
    if (cls == "RedButtonLv10") go->AddComponent<RedButtonLv10>()->clickEvent.AddListener(down);
    if (cls == "RebButtonLv8") go->AddComponent<RebButtonLv8>()->clickEvent.AddListener(down);
    if (cls == "RedButtonLv11") go->AddComponent<RedButtonLv11>()->clickEvent.AddListener(down);
    if (cls == "RedButtonLv12") go->AddComponent<RedButtonLv12>()->clickEventDown.AddListener(down);
    if (cls == "RedButtonLv13") go->AddComponent<RedButtonLv13>()->clickEventDown.AddListener(down);
    if (cls == "RedButtonLv15") go->AddComponent<RedButtonLv15>()->clickEventDown.AddListener(down);
    if (cls == "RedButtonLv16") go->AddComponent<RedButtonLv16>()->clickEventDown.AddListener(down);
    rig->button = go->GetComponent<PressureButton>();
    rig->button->Icon = cap;
    return rig;
}

TEST_F(LevelControlsTest, EachPressureButtonCountsOnlyItsOwnVisitors) {
    struct Case {
        const char* cls;
        const char* tag;
        // 0 means the tag is ignored, 2 that every visit counts, and 1 that the button works once
        // and ignores the second visit.
        int raisedAfterTwoVisits;  // one visitor comes, leaves, and comes again
    };
    // The table keeps bare pointers into these strings, so they are named locals that outlive it.
    const std::string rock(GameConfig::RockBall), hero(GameConfig::Hero), snail(GameConfig::Snail),
        monster(GameConfig::Monster);
    const std::vector<Case> cases = {
        {"RedButtonLv10", rock.c_str(), 2},    {"RedButtonLv10", hero.c_str(), 0},
        {"RebButtonLv8", hero.c_str(), 2},     {"RebButtonLv8", snail.c_str(), 0},
        {"RedButtonLv11", hero.c_str(), 1},    {"RedButtonLv11", snail.c_str(), 1},
        {"RedButtonLv11", rock.c_str(), 0},    {"RedButtonLv12", hero.c_str(), 2},
        {"RedButtonLv12", snail.c_str(), 2},   {"RedButtonLv12", monster.c_str(), 0},
        {"RedButtonLv13", monster.c_str(), 2}, {"RedButtonLv13", rock.c_str(), 2},
        {"RedButtonLv15", hero.c_str(), 2},    {"RedButtonLv15", snail.c_str(), 0},
        {"RedButtonLv16", hero.c_str(), 2},    {"RedButtonLv16", rock.c_str(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " visited by " + c.tag);
        auto rig = MakeButton(c.cls);
        // The hero's shape: two colliders of one body arrive together and press once.
        GameObject* visitor = Visitor(c.tag, true);
        // One frame with the visitor parked, so that its arrival is a fresh contact.
        t.Step();
        for (int visit = 0; visit < 2; ++visit) {
            visitor->transform()->SetPosition({0, 0, 0});
            t.Step(3);
            visitor->transform()->SetPosition({4, 0, 0});
            t.Step(3);
        }
        // Gives the cap time to finish its travel before its height is compared.
        t.StepSeconds(0.2f);
        EXPECT_EQ(rig->raised, c.raisedAfterTwoVisits);
        const float capY = rig->button->Icon->transform()->localPosition().y;
        EXPECT_NEAR(capY, c.raisedAfterTwoVisits ? PressureButton::CapDownY : PressureButton::CapUpY, 1e-5f)
            << "the cap stays down after a press until told";
        Object::Destroy(rig->button->gameObject());
        Object::Destroy(visitor);
        // Lets the destruction take effect before the next case builds its pair in the same place.
        t.Step();
    }
}

TEST_F(LevelControlsTest, ASecondRockRaisesTheRockButtonAgainWhileTheFirstStillHoldsIt) {
    auto rig = MakeButton("RedButtonLv10");
    GameObject* first = Visitor(std::string(GameConfig::RockBall), false);
    GameObject* second = Visitor(std::string(GameConfig::RockBall), false);
    t.Step();
    // The rocks are 0.3 wide, so at -0.2 and 0.2 both lie on the 0.8 wide trigger with a gap of
    // 0.1 between them.
    first->transform()->SetPosition({-0.2f, 0, 0});
    t.Step(3);
    second->transform()->SetPosition({0.2f, 0, 0});
    t.Step(3);
    EXPECT_EQ(rig->raised, 2);
    // Neither rock has left, so this shows that the call alone lifts the cap, whatever still lies
    // on the button.
    rig->button->ButtonUp();
    t.StepSeconds(0.2f);
    EXPECT_NEAR(rig->button->Icon->transform()->localPosition().y, PressureButton::CapUpY, 1e-5f);
}

// A push-and-return switch with its knob and strip, the knob starting at -0.5 and pressed at 0.5.
template <class S>
S* MakeReturnSwitch(std::vector<float>& arrivals) {
    GameObject* root = GameObject::Create("Switch");
    // Kept inactive until the fields are set, so that the switch wakes with its knob in place and
    // can read its start position from it.
    root->SetActive(false);
    GameObject* knob = GameObject::Create("Knob", root->transform());
    // The same start on both axes, so one rig serves the switch that moves along x and the one
    // that moves along y.
    knob->transform()->SetLocalPosition({-0.5f, -0.5f, 0});
    GameObject* strip = GameObject::Create("Strip", root->transform());
    strip->transform()->SetLocalScale({0, 0, 1});
    auto* s = root->AddComponent<S>();
    s->icon = knob;
    s->sprMask = strip;
    s->positionActive = 0.5f;
    s->moveTime = 0.2f;
    // Stores the moment of each arrival. The vector is held by reference and must outlive the
    // switch.
    s->SwitchButtonDone.AddListener([&arrivals] { arrivals.push_back(Time::time); });
    root->SetActive(true);
    return s;
}

TEST_F(LevelControlsTest, ReturnSwitchesRaiseOnArrivalAndComeBack) {
    struct Case {
        const char* cls;
        bool alongY;
        // The second press comes at 0.1 s. Lv4 then takes its full 0.2 s again and arrives at 0.3
        // s; Lv5 keeps to its first run and arrives at 0.2 s.
        float arrivalWithASecondPressMidway;  // Lv4 starts over from where it is, Lv5 ignores the press
    };
    for (Case c : {Case{"ButtonSwitchLv4", false, 0.3f}, Case{"ButtonSwitchLv5", true, 0.2f}}) {
        SCOPED_TRACE(c.cls);
        std::vector<float> arrivals;
        ReturnSwitch* s = std::string(c.cls) == "ButtonSwitchLv4"
                              ? static_cast<ReturnSwitch*>(MakeReturnSwitch<ButtonSwitchLv4>(arrivals))
                              : MakeReturnSwitch<ButtonSwitchLv5>(arrivals);
        auto knob = [&] {
            Vector3 p = s->icon->transform()->localPosition();
            return c.alongY ? p.y : p.x;
        };
        auto strip = [&] {
            Vector3 k = s->sprMask->transform()->localScale();
            return c.alongY ? k.y : k.x;
        };
        EXPECT_EQ(s->positionStart, -0.5f);
        const float pressedAt = Time::time;
        s->Press();
        t.StepSeconds(0.1f);
        // Half of the 0.2 s of travel: the knob is midway between -0.5 and 0.5, and the strip,
        // which grows from 0 to 1 with it, is at half scale.
        EXPECT_NEAR(knob(), 0.0f, 0.05f);
        EXPECT_NEAR(strip(), 0.5f, 0.05f);
        EXPECT_TRUE(arrivals.empty());
        // Brings the time to 0.25 s, past the arrival at 0.2 s but before the knob is home again.
        t.StepSeconds(0.15f);
        ASSERT_EQ(arrivals.size(), 1u);
        EXPECT_NEAR(arrivals[0] - pressedAt, 0.2f, 0.02f);
        t.StepSeconds(0.25f);  // and back
        // 0.5 s have passed since the press, more than the 0.2 s out and 0.2 s back.
        EXPECT_NEAR(knob(), -0.5f, 1e-5f);
        EXPECT_NEAR(strip(), 0.0f, 1e-5f);

        arrivals.clear();
        const float again = Time::time;
        s->Press();
        t.StepSeconds(0.1f);
        s->Press();  // midway out
        t.StepSeconds(0.7f);
        // A single arrival even for Lv4: the run that the second press cut short never reports.
        ASSERT_EQ(arrivals.size(), 1u);
        EXPECT_NEAR(arrivals[0] - again, c.arrivalWithASecondPressMidway, 0.02f);
        EXPECT_NEAR(knob(), -0.5f, 1e-5f);
        s->Press();  // accepted again once home
        t.StepSeconds(0.25f);
        EXPECT_EQ(arrivals.size(), 2u);
        Object::Destroy(s->gameObject());
        t.Step();
    }
}

// A growing bar: the sliced sprite and its collider on the sliding part, 0.5 long to 2.0 long.
template <class B>
B* MakeGrowingBar(bool isShow) {
    GameObject* root = GameObject::Create("Bar Root");
    // Inactive while it is put together, so the bar wakes with its lengths and isShow set and
    // takes its starting length from them.
    root->SetActive(false);
    GameObject* bar = GameObject::Create("Bar", root->transform());
    bar->transform()->SetLocalPosition({0, 0.3f, 0});
    auto* sprite = bar->AddComponent<SpriteRenderer>();
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = {1, 0.3f};
    bar->AddComponent<BoxCollider2D>()->SetSize({1, 0.3f});
    auto* b = root->AddComponent<B>();
    b->spriteRenderer = sprite;
    b->barTrans = bar;
    b->startValue0 = 0.5f;
    b->endValueShow = 2.0f;
    b->isShow = isShow;
    root->SetActive(true);
    return b;
}

// The bar's length, its collider and its sliding part agree at every frame.
void ExpectInStep(const GrowingBar* b) {
    const float w = b->spriteRenderer->size.x;
    auto* box = b->spriteRenderer->gameObject()->GetComponent<BoxCollider2D>();
    EXPECT_FLOAT_EQ(box->size().x, w);
    // The collider reaches from the sliding part's origin to its left by the whole length, which
    // puts its centre at half of it.
    EXPECT_FLOAT_EQ(box->offset().x, -w / 2);
    // The sliding part moves by what the length gains: the far end stays at -(short + full).
    const Vector3 at = b->barTrans->transform()->localPosition();
    // With lengths 0.5 and 2.0 the far end is at -2.5: the short bar has its part at x -2.0, the
    // full one at -0.5.
    EXPECT_NEAR(at.x - w, -(b->startValue0 + b->endValueShow), 1e-4f);
    EXPECT_FLOAT_EQ(at.y, 0.3f);
}

TEST_F(LevelControlsTest, GrowingBarsKeepLengthColliderAndPlaceInStep) {
    struct Case {
        const char* cls;
        bool isShow;
        // 150 frames are steps of 0.01 and 15 frames are steps of 0.1.
        int framesToArrive;  // one step of `speed` a frame over 1.5 units
    };
    for (Case c : {Case{"Bars_2", false, 150}, Case{"Bars_2", true, 150}, Case{"ButtonBarsLv5", false, 15}}) {
        SCOPED_TRACE(std::string(c.cls) + (c.isShow ? " shown" : " hidden"));
        GrowingBar* b = std::string(c.cls) == "Bars_2" ? static_cast<GrowingBar*>(MakeGrowingBar<Bars_2>(c.isShow))
                                                       : MakeGrowingBar<ButtonBarsLv5>(c.isShow);
        // isShow tells which length the bar has now, so a shown bar starts at 2.0 and the change
        // shrinks it.
        const float from = c.isShow ? 2.0f : 0.5f, to = c.isShow ? 0.5f : 2.0f;
        EXPECT_FLOAT_EQ(b->spriteRenderer->size.x, from);
        ExpectInStep(b);
        b->BarsChange(true);
        // The flag turns over at the call, not when the bar arrives; a second call midway
        // therefore reverses it.
        EXPECT_EQ(b->isShow, !c.isShow);
        for (int frame = 0; frame < c.framesToArrive / 2; ++frame) {
            t.Step();
            ExpectInStep(b);
        }
        const float midway = b->spriteRenderer->size.x;
        EXPECT_GT(midway, std::min(from, to));
        EXPECT_LT(midway, std::max(from, to));
        // Runs past the arrival by about half the travel, so this also checks that the bar stops
        // exactly at its end length.
        t.Step(c.framesToArrive);
        EXPECT_FLOAT_EQ(b->spriteRenderer->size.x, to);
        ExpectInStep(b);
        Object::Destroy(b->gameObject());
        t.Step();
    }
}

TEST_F(LevelControlsTest, ABarTurnedRoundMidwayStartsOverFromTheFullLength) {
    GrowingBar* b = MakeGrowingBar<Bars_2>(false);
    b->BarsChange(true);
    t.Step(40);
    // Around 0.9 after 40 frames; the tolerance of two steps leaves room for which frame the first
    // step falls in.
    EXPECT_NEAR(b->spriteRenderer->size.x, 0.5f + 40 * 0.01f, 0.02f);
    b->BarsChange(true);  // already marked extended: this one shrinks, its first step at once
    EXPECT_FALSE(b->isShow);
    // The length drops from about 0.9 to 1.99, not to 0.89: the shrink begins at the full 2.0
    // wherever the bar had got to.
    EXPECT_NEAR(b->spriteRenderer->size.x, 2.0f - 0.01f, 1e-4f);
    ExpectInStep(b);
    // More than the 149 steps still needed to get from 1.99 to 0.5.
    t.Step(200);
    EXPECT_FLOAT_EQ(b->spriteRenderer->size.x, 0.5f);
    ExpectInStep(b);
}

TEST_F(LevelControlsTest, AGrowingBarThatCannotWorkIsAContentError) {
    struct Case {
        const char* name;
        // The mount has to stand at the sum of the two lengths, 0.5 + 2.0 = 2.5, which puts the
        // bar's far end on the root's origin. The swapped lengths have the same sum, so in that
        // row only their order is wrong.
        float speed, startValue0, endValueShow, mountX;
        bool error;
    };
    for (Case c : {Case{"fits", 0.01f, 0.5f, 2.0f, 2.5f, false}, Case{"no speed", 0, 0.5f, 2.0f, 2.5f, true},
                   Case{"lengths the wrong way", 0.01f, 2.0f, 0.5f, 2.5f, true},
                   Case{"mount off its place", 0.01f, 0.5f, 2.0f, 2.8f, true}}) {
        SCOPED_TRACE(c.name);
        GameObject* root = GameObject::Create("Bar Root");
        GameObject* mount = GameObject::Create("Mount", root->transform());
        mount->transform()->SetLocalPosition({c.mountX, 0, 0});
        auto* b = root->AddComponent<Bars_2>();
        b->barTrans = GameObject::Create("Bar", mount->transform());
        b->speed = c.speed;
        b->startValue0 = c.startValue0;
        b->endValueShow = c.endValueShow;
        // The message is streamed too, so that a failed check shows which complaint was raised, if
        // any.
        EXPECT_EQ(!b->ContentError().empty(), c.error) << b->ContentError();
        Object::Destroy(root);
        t.Step();
    }
}

// A velocity bar in a shaft: floor at y -1, ceiling block at y 3.
class VelocityBarTest : public MechanismFixture {
protected:
    // Boxes are given by centre and size: the floor's top is -1.5 + 0.5 = -1 and the ceiling's
    // underside 3.5 - 0.5 = 3.
    VelocityBarTest() {
        Box("Floor", {0, -1.5f}, {4, 1})->SetTag(std::string(GameConfig::Ground));
        Box("Ceiling", {0, 3.5f}, {4, 1})->SetTag(std::string(GameConfig::Ground));
        Box("Wall", {1.5f, 1}, {0.2f, 1});  // untagged: passed through
        GameObject* go = Box("Lift", {0, -0.8f}, {1.0f, 0.2f});
        go->SetTag(std::string(GameConfig::Ground));  // as its template: what rides it stands on ground
        go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        // Centred on the lift but twice as high, the feeler reaches 0.2 above and below the lift's
        // centre, so it meets the floor or ceiling before the deck does.
        Box("Feeler", {0, -0.8f}, {0.9f, 0.4f}, true, go->transform());
        bar = go->AddComponent<BarInOutLv46>();
        bar->Awake();
    }
    float Y() const { return bar->transform()->position().y; }
    BarInOutLv46* bar = nullptr;
};

TEST_F(VelocityBarTest, TravelsUntilItMeetsTheGroundAndBackDown) {
    bar->vec = {0, -1.5f};  // the sign comes from the call
    // The rider's underside is at -0.65, below the feeler's top at -0.6, so the two overlap from
    // the start. The rider has no ground tag and must not hold the lift back.
    GameObject* rider = Box("Rider", {0, -0.5f}, {0.3f, 0.3f});  // bumps into the deck: no stop
    Body(rider, RigidbodyType2D::Dynamic);
    t.Step();
    bar->ChangInOutBool_TransY(true);
    // True means up: the speed is the size of vec.y, 1.5, whatever sign the field carries.
    EXPECT_FLOAT_EQ(bar->vecMove.y, 1.5f);
    t.StepSeconds(1.0f);
    // One second at 1.5 units a second from -0.8.
    EXPECT_NEAR(Y(), 0.7f, 0.1f);  // under way
    // The whole way is 3.6 units, or 2.4 s, so the lift has long been stopped when it is checked.
    t.StepSeconds(4.0f);
    EXPECT_EQ(bar->vecMove, Vector2(0, 0));
    EXPECT_NEAR(Y(), 2.8f, 0.1f);  // the feeler's top met the ceiling at 3
    bar->ChangInOutBool_TransY(false);
    t.StepSeconds(5.0f);
    EXPECT_EQ(bar->vecMove, Vector2(0, 0));
    // Going down, the feeler's underside meets the floor at -1, which leaves the centre 0.2
    // higher.
    EXPECT_NEAR(Y(), -0.8f, 0.1f);
}

TEST_F(VelocityBarTest, WithoutVerticalSpeedItNeverMoves) {
    bar->vec = {0, 0};
    bar->ChangInOutBool_TransY(true);
    t.StepSeconds(2.0f);
    EXPECT_NEAR(Y(), -0.8f, 1e-4f);
}

TEST_F(LevelControlsTest, TheGloveBarSlidesInWhenTheGlovePunchesIt) {
    GameObject* root = Box("Glove Bar", {0, 0}, {0.6f, 0.6f}, true);
    GameObject* slab = GameObject::Create("Bar", root->transform());
    slab->transform()->SetLocalPosition({1.5f, 0.2f, 0});
    auto* bar = root->AddComponent<BarLv46>();
    bar->Bar = slab;
    bar->PossIn = 0;
    bar->PossOut = 1.5f;
    bar->Awake();
    // Awake takes the slab's place from the scene; its y of 0.2 isn't among the fields set here.
    EXPECT_EQ(bar->possBar, Vector3(1.5f, 0.2f, 0));
    // The untagged visitor has to come first: it must leave the slab out at 1.5, which could not
    // be seen once the glove had pushed it in to 0.
    for (const std::string tag : {std::string("Untagged"), std::string(GameConfig::Glover)}) {
        GameObject* fist = Visitor(tag, false);
        t.Step();
        fist->transform()->SetPosition({0, 0, 0});
        t.StepSeconds(0.4f);
        EXPECT_NEAR(slab->transform()->localPosition().x, tag == GameConfig::Glover ? 0.0f : 1.5f, 1e-5f) << tag;
    }
    // Both visitors still lie on the trigger, and the slab must slide out and stay out all the
    // same.
    bar->ChangInOutBool(false);
    t.StepSeconds(0.4f);
    EXPECT_NEAR(slab->transform()->localPosition().x, 1.5f, 1e-5f);
}

TEST_F(LevelControlsTest, ThePointerSnapsToEitherMarkWithASpringyOvershoot) {
    struct Case {
        float from, angle1, angle2;
        bool t;
    };
    for (Case c : {Case{0, 0, -40, false}, Case{-40, 0, -40, true}, Case{10, 75, -20, true}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << (c.t ? " to Angle1" : " to Angle2"));
        GameObject* arm = GameObject::Create("Arm");
        arm->transform()->SetLocalEulerAngles({0, 0, c.from});
        auto* pointer = GameObject::Create("Pointer")->AddComponent<ButtonLookLv23>();
        pointer->TargetAngle = arm;
        pointer->Angle1 = c.angle1;
        pointer->Angle2 = c.angle2;
        pointer->timeMove = 0.5f;
        pointer->ChangeAngleDone(c.t);
        // True picks Angle1 and false Angle2, so the three cases turn to -40, 0 and 75.
        const float target = c.t ? c.angle1 : c.angle2;
        float furthest = 0;  // beyond the mark, along the way it turns
        for (int frame = 0; frame < 30; ++frame) {
            t.Step();
            // Euler angles may come back a full turn away from the mark; the remainder brings the
            // difference into -180 to 180, so 320 against -40 gives 0.
            const float off = std::remainder(arm->transform()->localEulerAngles().z - target, 360.0f);
            // The sign makes positive mean beyond the mark in either direction: turning from 0 to
            // -40, an arm at -45 is off by -5 and so 5 past it.
            const float past = off * (target > c.from ? 1 : -1);
            // Starting from 0, the maximum ignores the approach, where the value is negative, and
            // keeps only the overshoot.
            furthest = std::max(furthest, past);
        }
        EXPECT_GT(furthest, 0.5f) << "an elastic snap goes past the mark";
        EXPECT_NEAR(std::remainder(arm->transform()->localEulerAngles().z - target, 360.0f), 0.0f, 1e-3f);
        Object::Destroy(arm);
        Object::Destroy(pointer->gameObject());
        t.Step();
    }
}

}  // namespace
}  // namespace tw::test
