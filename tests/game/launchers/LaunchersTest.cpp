// The level springs, jumpers, gloves, wheels and lifts: what each throws, pushes or moves, driven
// through their templates (or bare components) over a floor whose top is y 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/Registry.h"
#include "game/core/GameConfig.h"
#include "game/creatures/MonsterBase.h"
#include "game/hero/HeroController.h"
#include "game/launchers/Gloves.h"
#include "game/launchers/Jumpers.h"
#include "game/launchers/LevelWheels.h"
#include "game/launchers/Lifts.h"
#include "game/launchers/Springs.h"
#include "tests/game/mechanisms/MainSceneFixture.h"

namespace tw::test {
namespace {

constexpr int kGroundLayer = 6;

// Lays a floor for every test and supplies the bodies that launchers act on. Launchers come either
// from their templates, through Make, or as bare components whose fields and trigger boxes the
// test sets itself. Most checks read a body's velocity right after the launcher fires, before
// friction or a landing can change it.
class LaunchersTest : public MainSceneFixture {
protected:
    // The base set-up comes first and the floor is added to its scene. The spring test calls this
    // again after reloading the scene for each case, so it must stand being run more than once in
    // a test.
    void SetUp() override {
        MainSceneFixture::SetUp();
        GameObject* floor = GameObject::Create("Floor");
        floor->SetTag(std::string(GameConfig::Ground));
        floor->SetLayer(kGroundLayer);
        floor->transform()->SetPosition({0, -0.5f, 0});
        // Reaches from x -10 to 10, so launchers placed several units apart in one test all stand
        // over it.
        floor->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    }
    static GameObject* Make(const std::string& templ, Vector2 at) {
        return Instantiate(Prefab{templ}, {at.x, at.y, 0}, Quaternion::identity());
    }
    static GameObject* Hero(Vector2 at) { return Make("prefabs/Hero", at); }
    // A round body of a tag: a rock ball, a box or anything else a launcher may meet.
    static Rigidbody2D* Ball(const std::string& tag, Vector2 at) {
        // The tag serves as the object's name too. With a radius of 0.2, a ball at rest on the
        // floor has its centre at y 0.2.
        GameObject* go = GameObject::Create(tag);
        go->SetTag(tag);
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* body = go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        return body;
    }
    static Vector2 VelocityOf(GameObject* go) { return go->GetComponent<Rigidbody2D>()->velocity(); }
};

// Within a step's gravity (a body may have fallen for one step since it was thrown).
void ExpectVelocity(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, 0.05f);
    // The vertical tolerance is wider because gravity works on y alone: one step at 60 a second
    // takes off about 0.16 at 9.81.
    EXPECT_NEAR(got.y, want.y, 0.25f);
}

TEST_F(LaunchersTest, EachSpringThrowsOnlyWhatItListsAndFiresAgainAtOnce) {
    struct Case {
        const char* spring;
        const char* rider;  // "hero", or the tag of a ball
        bool thrown;
    };
    const Case cases[] = {
        {"SpringLv4", "hero", true},       {"SpringLv4", "RockBall", false},  {"SpringLv17", "hero", true},
        {"SpringLv17", "RockBall", true},  {"SpringLv17", "BoxWood", false},  {"SpringLv47", "hero", true},
        {"SpringLv47", "RockBall", true},  {"SpringLv5", "hero", true},       {"SpringLv5", "RockBall", false},
        {"SpringLv81", "RockBall", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spring) + " with " + c.rider);
        // A fresh scene for each case, so that the last case's spring and rider are not there to
        // be thrown or counted. The reload drops the floor as well, hence the second SetUp.
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        SetUp();
        GameObject* springObject = Make(std::string("prefabs/launchers/") + c.spring, {0, 0});
        auto* spring = springObject->GetComponent<LevelSpring>();
        // Replaces the template's own throw, so one expected velocity serves all the springs.
        spring->Direct = {1.5f, 4};
        const bool hero = std::string(c.rider) == "hero";
        // Both riders start a little above the spring and have a second to settle on it. haveHero
        // must be set for the hero alone, even on springs that also throw a rock ball.
        GameObject* rider = hero ? Hero({0, 0.6f}) : Ball(c.rider, {0, 0.8f})->gameObject();
        t.StepSeconds(1.0f);
        EXPECT_EQ(spring->haveHero, hero);

        spring->SpringActive();
        // Read with no step in between: the throw has to take effect within the call itself.
        const Vector2 v = VelocityOf(rider);
        if (!c.thrown) {
            EXPECT_LT(std::fabs(v.y), 0.5f) << "left where it stands";
            continue;
        }
        // A plain push adds to how the hero moves; the rest set the velocity.
        ExpectVelocity(v, {1.5f, 4});
        spring->SpringActive();  // no lock: a second call throws again
        // SpringLv17 pushes the hero, so two throws add up: (1.5, 4) twice is (3, 8). In the other
        // cases the velocity is set, and the second throw leaves the same (1.5, 4).
        ExpectVelocity(VelocityOf(rider), std::string(c.spring) == "SpringLv17" && hero ? Vector2{3, 8} : Vector2{1.5f, 4});
    }
}

TEST_F(LaunchersTest, TheLandingSpringThrowsTheHeroWithoutItsButton) {
    GameObject* springObject = Make("prefabs/launchers/SpringLv81", {0, 0});
    springObject->GetComponent<LevelSpring>()->Direct = {0, 6};
    // Dropped from 1.2, so a top above 2 can't come from the starting height and must come from a
    // throw. Nothing here calls SpringActive.
    GameObject* hero = Hero({0, 1.2f});
    float top = 0;
    // The highest point is kept over the whole second, since the hero may be falling again by the
    // time the loop ends.
    for (int i = 0; i < 60; ++i) {
        t.Step();
        top = std::max(top, hero->transform()->position().y);
    }
    EXPECT_GT(top, 2.0f) << "thrown up on landing";
}

TEST_F(LaunchersTest, JumpersBounceTheTagsTheyListAndIgnoreTheRest) {
    // The jumpers take their tags from listed objects, not from strings, so two empty objects
    // exist just to carry the hero and rock ball tags.
    GameObject* tags = GameObject::Create("Tags");
    GameObject* heroTag = GameObject::Create("Hero tag", tags->transform());
    heroTag->SetTag(std::string(GameConfig::Hero));
    GameObject* rockTag = GameObject::Create("Rock tag", tags->transform());
    rockTag->SetTag(std::string(GameConfig::RockBall));

    // Places a jumper, gives it a trigger box and the two tags, and returns it with its own type
    // so that fields of that kind can be set on the result. The box is 0.3 high and centred at
    // 0.15, so it covers y 0 to 0.3.
    auto jumper = [&](auto* component, Vector2 at, float turn = 0) {
        GameObject* go = component->gameObject();
        go->transform()->SetPosition({at.x, at.y, 0});
        go->transform()->SetLocalEulerAngles({0, 0, turn});
        // The word template is required: the component's type is deduced, so the compiler can't
        // tell that AddComponent is a template.
        auto* box = go->template AddComponent<BoxCollider2D>();
        box->SetSize({0.8f, 0.3f});
        box->SetIsTrigger(true);
        component->AddTagTrigger = {heroTag->transform(), rockTag->transform()};
        return component;
    };
    auto* lv18 = jumper(GameObject::Create("J18")->AddComponent<JumperLv18>(), {-4, 0.15f});
    lv18->AddVeclocity = {-3, 3};
    auto* lv65 = jumper(GameObject::Create("J65")->AddComponent<JumperLv65>(), {0, 0.15f});
    lv65->SetForce(true);
    EXPECT_EQ(lv65->AddVeclocity, (Vector2{0, 10}));
    // This one throws along its own up direction. Turned by -90° that points to +x, so a force of
    // 5 should give the velocity (5, 0).
    jumper(GameObject::Create("J70")->AddComponent<JumperLv70>(), {4, 0.15f}, -90)->force = 5;

    struct Case {
        const char* tag;
        Vector2 at;
        bool bounced;
        Vector2 velocity;
    };
    const Case cases[] = {
        {"RockBall", {-4, 0.3f}, true, {-3, 3}}, {"BoxWood", {-4, 0.3f}, false, {}},
        {"RockBall", {0, 0.3f}, true, {0, 10}},  {"RockBall", {4, 0.3f}, true, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.at.x));
        // Placed already overlapping the trigger, so the bounce comes within the two steps below
        // and little gravity has built up.
        Rigidbody2D* ball = Ball(c.tag, c.at);
        t.Step(2);
        if (c.bounced)
            ExpectVelocity(ball->velocity(), c.velocity);
        else
            EXPECT_LT(std::fabs(ball->velocity().x), 0.1f);
        // The first two cases use the same jumper, so the rock ball has to be gone before the
        // wooden box takes its place.
        Object::Destroy(ball->gameObject());
        t.StepSeconds(0.5f);
    }
    GameObject* hero = Hero({-4, 0.2f});
    t.Step(2);
    EXPECT_LT(VelocityOf(hero).x, -2.0f) << "the hero is pushed by the jumper's bounce";
}

TEST_F(LaunchersTest, TheBoxGlovePunchesTheHeroAndTheBoxInItsReach) {
    GameObject* go = GameObject::Create("Glove");
    auto* glove = go->AddComponent<GloverLv48>();
    auto* reach = go->AddComponent<BoxCollider2D>();
    // With the offset, the reach covers x -0.6 to 0.6 and y 0 to 1.2, which takes in the hero, the
    // box and the rock ball.
    reach->SetSize({1.2f, 1.2f});
    reach->SetOffset({0, 0.6f});
    reach->SetIsTrigger(true);
    glove->Veclocity = {-6, 1};
    glove->VeclocityHero = {-4, 0};
    GameObject* hero = Hero({0, 0.05f});
    Rigidbody2D* box = Ball(std::string(GameConfig::BoxWood), {0.3f, 0.3f});
    Rigidbody2D* rock = Ball(std::string(GameConfig::RockBall), {-0.3f, 0.3f});
    // Gives the trigger time to register what is inside it; the punch then acts on what was found.
    t.StepSeconds(0.5f);
    EXPECT_TRUE(glove->haveHero);
    EXPECT_TRUE(glove->haveRockBall);
    glove->ChangeGloverDone(true);
    ExpectVelocity(VelocityOf(hero), {-4, 0});
    ExpectVelocity(box->velocity(), {-6, 1});
    // A bound and not zero, because the bodies stand close together and may nudge the rock ball. A
    // punch would have given it -6.
    EXPECT_GT(rock->velocity().x, -1.0f) << "only a wooden box is punched";
}

TEST_F(LaunchersTest, GlovesPunchTheirStateAndPushWhatTheirKindPushes) {
    struct Case {
        const char* templ;
        const char* behaviourAt;  // the object that carries the glove's behaviour
        bool takesState;          // a switch's ChangeGloverDone(bool), or a button's ChangeGloverDone()
    };
    for (Case c : {Case{"GloverLv10", "", true}, Case{"GloverLv43", "Fist", true}, Case{"GloverLv48", "", true},
                   Case{"GloverLv81", "Fist", false}}) {
        SCOPED_TRACE(c.templ);
        GameObject* glove = Make(std::string("prefabs/launchers/") + c.templ, {-6, 2});
        t.Step();
        auto* animator = glove->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        // An empty name means that the behaviour sits on the template's root; otherwise it is on
        // the named child. The animator is on the root in both cases.
        Transform* holder = *c.behaviourAt ? glove->transform()->Find(c.behaviourAt) : glove->transform();
        ASSERT_NE(holder, nullptr);
        auto* behaviour = holder->gameObject()->GetComponent<LevelGlove>();
        ASSERT_NE(behaviour, nullptr);
        // The operation is called by name, so the arguments must match the kind: one bool for a
        // switch's glove, none for a button's. False is passed on purpose, as the punch must play
        // for that state too.
        const std::vector<Value> args = c.takesState ? std::vector<Value>{Value(false)} : std::vector<Value>{};
        ASSERT_TRUE(InvokeOperation(behaviour, "ChangeGloverDone", args));
        EXPECT_TRUE(animator->IsPlaying("GloverLv10"));
        // The gloves all use the same spot, so each is removed, with a step for it to go, before
        // the next is made.
        Object::Destroy(glove);
        t.Step();
    }

    // The guard glove throws a hero walking into its reach by (20, 0) with friction.
    GameObject* guard = Make("prefabs/launchers/GloverLv47", {0, 0.4f});
    GameObject* hero = Hero({1.0f, 0.05f});
    // No call fires this glove: the hero's presence in its reach is enough, and the punch
    // animation must start as well.
    t.Step(2);
    ExpectVelocity(VelocityOf(hero), GloverLv47::HeroPush);
    EXPECT_TRUE(guard->GetComponent<Animator>()->IsPlaying("GloverLv10"));

    // The rock glove's fist drives a rock ball it hits on by a force of (300, 4): far quicker than a
    // plain shove of the fist.
    GameObject* rockGlove = Make("prefabs/launchers/GloverLv43", {4, 0.4f});
    Rigidbody2D* rock = Ball(std::string(GameConfig::RockBall), {4.75f, 0.2f});
    t.StepSeconds(0.5f);
    rockGlove->transform()->Find("Fist")->gameObject()->GetComponent<GloverLv43>()->ChangeGloverDone(true);
    float fastest = 0;
    // The fist reaches the ball some steps into the punch and the ball slows afterwards, so the
    // peak speed is what counts.
    for (int i = 0; i < 20; ++i) {
        t.Step();
        fastest = std::max(fastest, rock->velocity().x);
    }
    EXPECT_GT(fastest, 4.0f);
}

TEST_F(LaunchersTest, WheelsTurnWithinTheirRangeAndReportTheirFraction) {
    // A drag of quarter turns counter-clockwise about the origin: each step is 90° with gain 1.
    const Vector3 ring[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    GameObject* icon5 = GameObject::Create("Icon5");
    auto* lv5 = GameObject::Create("Wheel5")->AddComponent<SteeringWheelLv5>();
    lv5->wheelIcon = icon5;
    lv5->wheelRotationRange = {0, 180};
    // Outside the range 0 to 1, so the check after the first step proves that the wheel really
    // reported and that 0 is not just a leftover.
    float fraction = -1;
    lv5->SteeringWheelChangedCallback.AddListener([&](float f) { fraction = f; });
    t.Step();
    EXPECT_FLOAT_EQ(fraction, 0) << "reported when it starts";

    struct Step5 {
        int quarters;
        bool ccw;
        float angle;
    };
    // Four quarters counter-clockwise stop at 180; the drag built 360, so in the next drag one
    // quarter back first undoes 90 of that drag only, and the wheel follows from there.
    for (Step5 s : {Step5{1, true, 90}, Step5{3, true, 180}}) {
        lv5->BeginDrag(ring[0]);
        int at = 0;
        for (int i = 0; i < s.quarters; ++i) {
            // One place on in the ring is a quarter turn counter-clockwise; three places on,
            // modulo 4, is a quarter turn clockwise.
            at = (at + (s.ccw ? 1 : 3)) % 4;
            lv5->DragTo(ring[at]);
        }
        lv5->EndDrag();
        EXPECT_FLOAT_EQ(lv5->currentAngle, s.angle);
    }
    EXPECT_FLOAT_EQ(fraction, 1);
    // A new drag starts from the wheel's real angle, without the excess of the last one. Within
    // this drag the unlimited angle goes 180 + 90 = 270, back to 180, then to 90, and the wheel
    // shows it held to at most 180.
    lv5->BeginDrag(ring[0]);
    lv5->DragTo(ring[1]);  // 90 past the limit: no turn
    EXPECT_FLOAT_EQ(lv5->currentAngle, 180);
    lv5->DragTo(ring[0]);  // back by the excess: still at the limit
    EXPECT_FLOAT_EQ(lv5->currentAngle, 180);
    lv5->DragTo(ring[3]);  // and on clockwise: it turns
    EXPECT_FLOAT_EQ(lv5->currentAngle, 90);
    EXPECT_FLOAT_EQ(fraction, 0.5f);
    lv5->EndDrag();

    auto* lv3 = GameObject::Create("Wheel3")->AddComponent<SteeringWheelLv3>();
    lv3->wheelRotationRange = {-40, 80};
    // The first number is the gain counter-clockwise, the second clockwise. Each drag step counts
    // as 10° times the gain, so 20° one way and 10° the other.
    lv3->leverRotationSpeed = {2, 1};
    float f3 = -1;
    bool side = false;
    int calls = 0;
    lv3->SteeringWheelChangedCallback.AddListener([&](float f, bool s) {
        f3 = f;
        side = s;
        ++calls;
    });
    t.Step();
    EXPECT_EQ(calls, 0) << "silent when it starts";
    lv3->BeginDrag(ring[0]);
    lv3->DragTo(ring[1]);  // counter-clockwise, gain 2: 20°, however far the finger went
    EXPECT_FLOAT_EQ(lv3->currentAngle, 20);
    // Measured from zero to the limit on that side: 20 / 80 = 0.25. Over the whole range from -40
    // to 80 it would have been 0.5.
    EXPECT_FLOAT_EQ(f3, 0.25f);
    EXPECT_TRUE(side);
    // Each round gains 10° net, from 20 up to 60, so the limit of 80 is never met and every step
    // changes the angle.
    for (int i = 0; i < 4; ++i) {
        lv3->DragTo(ring[0]);  // clockwise, gain 1: 10° each
        lv3->DragTo(ring[1]);  // counter-clockwise again
    }
    lv3->DragTo(ring[0]);
    lv3->DragTo(ring[3]);
    lv3->DragTo(ring[2]);
    lv3->EndDrag();
    // One call per DragTo: the first, eight in the loop and three after it. Starting and ending
    // the drag add none. The last three steps take the angle from 60 down to 30.
    EXPECT_EQ(calls, 12);
    EXPECT_GT(lv3->currentAngle, 0);
}

TEST_F(LaunchersTest, LiftsGoToTheirHeights) {
    auto* lv13 = GameObject::Create("Cabin13")->AddComponent<ElevatorLv13>();
    lv13->PossY1 = 1;
    lv13->PossY2 = 3;
    t.Step();
    struct Case {
        float t, y;
    };
    // The local height is 1 + 2t, held between the two places: 0.5 gives 2, while 1.7 stops at 3
    // and -1 at 1. It is set within the call, without a step.
    for (Case c : {Case{0, 1}, Case{0.5f, 2}, Case{1, 3}, Case{1.7f, 3}, Case{-1, 1}}) {
        lv13->MovePoos(c.t);
        EXPECT_FLOAT_EQ(lv13->transform()->localPosition().y, c.y) << c.t;
    }

    auto* lv9 = GameObject::Create("Cabin9")->AddComponent<ElevatorLv9>();
    // For this lift true means PossY1 and false PossY2, so here on is up. The cabin starts at 0,
    // and 2 units at 0.5 s each take 1 s, which puts it at 1 after half a second.
    lv9->PossY1 = 2;
    lv9->PossY2 = 0;
    lv9->timeMove = 0.5f;  // seconds per unit: 1 s up the whole way
    t.Step();
    lv9->MovePoos(true);
    t.StepSeconds(0.5f);
    EXPECT_NEAR(lv9->transform()->localPosition().y, 1, 0.05f);
    t.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(lv9->transform()->localPosition().y, 2);
    lv9->MovePoos(false);
    t.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(lv9->transform()->localPosition().y, 0);
}

TEST_F(LaunchersTest, TheWheelLiftCarriesWhatRestsOnIt) {
    GameObject* lift = Make("prefabs/launchers/ElevatorLv13", {0, 1});
    Transform* cabin = lift->transform()->Find("Cabin");
    auto* drive = cabin->gameObject()->GetComponent<ElevatorLv13>();
    // These are local heights under a lift that stands at y 1, so the cabin travels from world y 1
    // to 3.
    drive->PossY1 = 0;
    drive->PossY2 = 2;
    GameObject* hero = Hero({0, 1.2f});
    t.StepSeconds(0.5f);
    EXPECT_EQ(hero->transform()->parent(), cabin) << "the hero standing on the cabin rides it";
    // The cabin jumps to world y 3 at once, and one step later the hero is already there, about
    // 0.15 above it. He moves as the cabin's child; falling or being pushed up would take longer.
    // At 0.5 the cabin is at 2 and he is at 2.15.
    drive->MovePoos(1);
    t.Step();
    EXPECT_NEAR(hero->transform()->position().y, 3.15f, 0.1f) << "carried up with the cabin";
    drive->MovePoos(0.5f);
    t.StepSeconds(0.3f);
    EXPECT_NEAR(hero->transform()->position().y, 2.15f, 0.1f) << "and down";
}

TEST_F(LaunchersTest, TheHeavyHeroSettingLastsAsLongAsItsLevel) {
    GameObject* hero = Hero({0, 0.05f});
    GameObject* setting = GameObject::Create("Gravity");
    // The hero exists before the setting does, so the component has to find him and change his
    // body by itself.
    setting->AddComponent<wheel_newLv52>();
    t.Step();
    auto* body = hero->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(body->gravityScale(), wheel_newLv52::HeavyGravity);
    // The setting must undo its change when it is destroyed, or the hero would stay heavy in
    // whatever follows. The step after it lets the removal take effect.
    Object::Destroy(setting);
    t.Step();
    EXPECT_FLOAT_EQ(body->gravityScale(), 1);
}

}  // namespace
}  // namespace tw::test
