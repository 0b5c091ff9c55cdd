// Switches, buttons, the pressure plate and the contact relays: what each raises, and when.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameConfig.h"
#include "game/mechanisms/ButtonBase.h"
#include "game/mechanisms/ButtonSwitch.h"
#include "game/mechanisms/CheckTrigger.h"
#include "game/mechanisms/RedButtonClick.h"
#include "game/mechanisms/RedButtonTrigger.h"
#include "tests/game/mechanisms/MechanismFixture.h"

namespace tw::test {
namespace {

using ControlsTest = MechanismFixture;

// A switch with its knob and fill, built inactive so the test sets it up before it first wakes.
template <class S>
S* MakeSwitch(bool isActive, bool nonPlayAwake, std::vector<bool>& raised) {
    GameObject* root = GameObject::Create("Switch");
    root->SetActive(false);
    GameObject* knob = GameObject::Create("Knob", root->transform());
    GameObject* fill = GameObject::Create("Fill", root->transform());
    auto* s = root->AddComponent<S>();
    s->icon = knob;
    s->sprMask = fill;
    s->positionOn = 0.5f;
    s->positionOff = -0.5f;
    s->isActive = isActive;
    s->NonPlayAwake = nonPlayAwake;
    // Added while the switch is inactive, so that an event raised on enabling is recorded too. The
    // listener keeps a reference to the caller's vector, which must outlive the switch.
    s->SwitchButtonDone.AddListener([&raised](bool on) { raised.push_back(on); });
    root->SetActive(true);
    return s;
}

// NonPlayAwake silences the event of a ButtonSwitch or ButtonSwitchY, but a BoxSwitch raises its
// state on enabling even with the flag set. The knob and the fill are placed in every case, event
// or not.
TEST_F(ControlsTest, EnablingASwitchPlacesItsKnobAndPushesItsStateUnlessTold) {
    struct Case {
        const char* name;
        bool nonPlayAwake;
        bool expectEvent;
    };
    for (Case c : {Case{"ButtonSwitch", false, true}, Case{"ButtonSwitch", true, false},
                   Case{"ButtonSwitchY", true, false}, Case{"BoxSwitch", true, true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.nonPlayAwake ? " NonPlayAwake" : ""));
        std::vector<bool> raised;
        SlideSwitch* s = nullptr;
        const std::string name = c.name;
        if (name == "ButtonSwitch") s = MakeSwitch<ButtonSwitch>(true, c.nonPlayAwake, raised);
        if (name == "ButtonSwitchY") s = MakeSwitch<ButtonSwitchY>(true, c.nonPlayAwake, raised);
        if (name == "BoxSwitch") s = MakeSwitch<BoxSwitch>(true, c.nonPlayAwake, raised);
        EXPECT_EQ(raised, c.expectEvent ? std::vector<bool>{true} : std::vector<bool>{});
        // ButtonSwitch slides along x and the other two along y. The knob must stand at positionOn
        // on its own axis and at 0 on the other, with the fill at full scale.
        const bool alongY = name != "ButtonSwitch";
        Vector3 knob = s->icon->transform()->localPosition(), fill = s->sprMask->transform()->localScale();
        EXPECT_EQ(alongY ? knob.y : knob.x, 0.5f);
        EXPECT_EQ(alongY ? knob.x : knob.y, 0.0f);
        EXPECT_EQ(alongY ? fill.y : fill.x, 1.0f);
        // The listener refers to this pass's vector, so the switch has to go before the vector
        // does.
        Object::Destroy(s->gameObject());
        t.Step();
    }
}

TEST_F(ControlsTest, ASwitchReversedMidwayReturnsInHalfTheTimeAndRaisesOnce) {
    std::vector<bool> raised;
    auto* s = MakeSwitch<ButtonSwitch>(false, true, raised);
    // Starts off and silent, so anything recorded below comes from the presses.
    s->Press();
    EXPECT_TRUE(s->isActive);
    // The knob runs from -0.5 to 0.5 in 0.2 s, so it is near 0 after these six frames.
    t.Step(6);  // 0.1 s of the 0.2 s travel
    const float halfway = s->icon->transform()->localPosition().x;
    EXPECT_NEAR(halfway, 0.0f, 0.1f);
    s->Press();  // back before it arrived
    EXPECT_FALSE(s->isActive);
    // iconMovePercent is the share of the travel that has to be undone. At about 0.5 the return
    // takes 0.2 · 0.5 = 0.1 s, which keeps the knob's speed the same as on a full run.
    EXPECT_NEAR(s->iconMovePercent, 0.5f, 0.1f);
    ASSERT_TRUE(s->iconMoveTweener.IsActive());
    EXPECT_NEAR(s->iconMoveTweener->Duration(), 0.2f * s->iconMovePercent, 1e-5f);
    t.StepSeconds(0.3f);
    // The event comes when the knob arrives, not on the press. The first press never arrived, so
    // its true is never raised and only the final false is.
    EXPECT_EQ(raised, std::vector<bool>{false});
    EXPECT_NEAR(s->icon->transform()->localPosition().x, -0.5f, 1e-5f);
    EXPECT_NEAR(s->sprMask->transform()->localScale().x, 0.0f, 1e-5f);
}

// Both button kinds get the same three clicks and must raise the same values: true, false, true
// when toggling, and a single true when limited to one click.
TEST_F(ControlsTest, OneClickButtonsRaiseOnceAndNormalOnesToggle) {
    struct Case {
        bool oneClick;
        std::vector<bool> expected;
    };
    for (Case c : {Case{false, {true, false, true}}, Case{true, {true}}}) {
        SCOPED_TRACE(c.oneClick ? "one click" : "toggle");
        // ButtonBase with its picture: press and release three times.
        std::vector<bool> base, red;
        GameObject* b = GameObject::Create("ButtonBase");
        auto* picture = b->AddComponent<SpriteRenderer>();
        auto* button = b->AddComponent<ButtonBase>();
        button->button = picture;
        button->buttonClickDown = "mech_red_button_down";
        button->buttonClickUp = "mech_red_button";
        button->isOneClick = c.oneClick;
        button->clickEvent.AddListener([&base](bool on) { base.push_back(on); });
        auto* click = GameObject::Create("Red")->AddComponent<RedButtonClick>();
        click->isOneClick = c.oneClick;
        click->clickEvent.AddListener([&red](bool on) { red.push_back(on); });
        for (int i = 0; i < 3; ++i) {
            button->Press();
            button->Release();
            click->Click();
        }
        EXPECT_EQ(base, c.expected);
        EXPECT_EQ(red, c.expected);
        // A toggling button shows its up picture again after each release, while a one-click
        // button stays pressed in for good.
        EXPECT_EQ(picture->sprite, c.oneClick ? "mech_red_button_down" : "mech_red_button");
        // Holds for both cases: three toggles end on true, and the one click that counted set it
        // to true.
        EXPECT_TRUE(click->isClick);
    }
    // Without a picture every press toggles.
    std::vector<bool> bare;
    auto* plain = GameObject::Create("Plain")->AddComponent<ButtonBase>();
    // The one-click limit has no effect on a ButtonBase without a picture, so the second press
    // still raises false.
    plain->isOneClick = true;
    plain->clickEvent.AddListener([&bare](bool on) { bare.push_back(on); });
    plain->Press();
    plain->Press();
    EXPECT_EQ(bare, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, RedButtonAnswersAClickThroughItsColliderNotAPressAlone) {
    std::vector<bool> raised;
    GameObject* b = Box("Red", {1, 1}, {0.6f, 0.6f});
    b->AddComponent<RedButtonClick>()->clickEvent.AddListener([&raised](bool on) { raised.push_back(on); });
    // Down and up are given in separate frames, so the button sees a press first and can be
    // checked for staying silent until the release.
    Input::PointerDown(ScreenOf(1, 1));
    t.Step();
    EXPECT_TRUE(raised.empty());
    Input::PointerUp(ScreenOf(1, 1));
    t.Step();
    EXPECT_EQ(raised, std::vector<bool>{true});
    // Released off the button: no click.
    Input::PointerDown(ScreenOf(1, 1));
    t.Step();
    // A click needs both ends on the button. This release lands well outside its 0.6 box, so the
    // count stays at one.
    Input::PointerUp(ScreenOf(-2, -2));
    t.Step();
    EXPECT_EQ(raised.size(), 1u);
}

// A plate on the ground with its cap, listening for balls; balls are dropped on it and lifted off.
class PlateTest : public MechanismFixture {
protected:
    // The ground's top is at y 0 and the plate's trigger covers y 0 to 0.2 above it, so a ball
    // resting on the ground within the plate's width lies inside the trigger.
    PlateTest() {
        Box("Ground", {0, -0.5f}, {6, 1});
        kind = GameObject::Create("BallKind");
        // The plate is told what to react to by a sample object: it is the tag of that object that
        // counts, and the balls carry the same one.
        kind->SetTag(std::string(GameConfig::RockBall));
        GameObject* plateObject = Box("Plate", {0, 0.1f}, {1.0f, 0.2f}, true);
        GameObject* cap = GameObject::Create("Cap", plateObject->transform());
        cap->transform()->SetLocalPosition({0, RedButtonTrigger::CapUpY, 0});
        plate = plateObject->AddComponent<RedButtonTrigger>();
        plate->Icon = cap;
        plate->AddTagTrigger = {kind};
        // The component was added to an active object, before Icon and the tag list were set, so
        // Awake is called by hand once they are.
        plate->Awake();
        plate->clickEventDown.AddListener([this] { journal.push_back("down"); });
        plate->clickEventUp.AddListener([this] { journal.push_back("up"); });
    }
    GameObject* Ball(float x) {
        GameObject* ball = GameObject::Create("Ball");
        ball->SetTag(std::string(GameConfig::RockBall));
        // Released above the plate, so the ball falls into the trigger as a body would in play
        // instead of starting inside it.
        ball->transform()->SetPosition({x, 0.6f, 0});
        Body(ball, RigidbodyType2D::Dynamic);
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.15f);
        return ball;
    }
    float CapY() const { return plate->Icon->transform()->localPosition().y; }
    GameObject* kind = nullptr;
    RedButtonTrigger* plate = nullptr;
    // One list for both events, so their order is checked along with their number.
    std::vector<std::string> journal;
};

// The balls land 0.45 apart, more than their 0.3 diameter, so both rest on the plate without
// touching. The second one raises count to 2 but no second "down".
TEST_F(PlateTest, StaysDownUntilTheLastListedObjectLeaves) {
    GameObject* a = Ball(-0.2f);
    GameObject* b = Ball(0.25f);
    GameObject* stranger = Box("Crate", {-2, 0.3f}, {0.3f, 0.3f});
    t.StepSeconds(1.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"down"});
    EXPECT_EQ(plate->count, 2);
    EXPECT_NEAR(CapY(), RedButtonTrigger::CapDownY, 1e-5f);
    stranger->transform()->SetPosition({0, 0.3f, 0});  // untagged: ignored
    a->transform()->SetPosition({-2.5f, 0.3f, 0});
    t.StepSeconds(0.3f);
    // One ball has left and one remains, so count is not yet 0 and the plate neither rises nor
    // raises "up".
    EXPECT_EQ(journal, std::vector<std::string>{"down"});
    EXPECT_TRUE(plate->isDown);
    b->transform()->SetPosition({2.5f, 0.3f, 0});
    t.StepSeconds(0.3f);
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(plate->count, 0);
    EXPECT_NEAR(CapY(), RedButtonTrigger::CapUpY, 1e-5f);
}

TEST_F(PlateTest, WithoutUpListenersItStaysDownForGood) {
    // Takes off the "up" listener added by the fixture. A plate that nobody listens to for "up" is
    // a one-way plate: it stays pressed after the ball has gone.
    plate->clickEventUp.RemoveAllListeners();
    GameObject* a = Ball(0);
    t.StepSeconds(1.0f);
    a->transform()->SetPosition({2.5f, 0.3f, 0});
    t.StepSeconds(0.5f);
    EXPECT_EQ(journal, std::vector<std::string>{"down"});
    EXPECT_TRUE(plate->isDown);
}

// The relay counts colliders, not objects, and raises only when the count for a tag leaves 0 or
// returns to it. Here it goes 0, 2, 3, 1, 0.
TEST_F(ControlsTest, RelaysCountContactsPerTagAndRaiseOneEnterAndOneExit) {
    GameObject* zone = Box("Zone", {0, 0}, {2, 2}, true);
    // The list gets its final size before listeners are added, as resizing it later could move the
    // entries.
    auto* relay = zone->AddComponent<CheckTrigger>();
    relay->checkTriggerDatas.resize(2);
    relay->checkTriggerDatas[0].TagCompare = std::string(GameConfig::Hero);
    relay->checkTriggerDatas[1].TagCompare = std::string(GameConfig::Monster);
    std::vector<std::string> journal;
    relay->checkTriggerDatas[0].OnTriggerEnter.AddListener(
        [&](Collider2D* c) { journal.push_back("enter " + c->gameObject()->name()); });
    relay->checkTriggerDatas[0].OnTriggerExit.AddListener(
        [&](Collider2D* c) { journal.push_back("exit " + c->gameObject()->name()); });
    // One object with two colliders, then a second of the same tag.
    GameObject* hero = Box("Hero", {4, 0}, {0.3f, 0.6f});
    hero->SetTag(std::string(GameConfig::Hero));
    hero->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    Body(hero, RigidbodyType2D::Kinematic);
    GameObject* other = Box("Other", {-4, 0}, {0.3f, 0.3f});
    other->SetTag(std::string(GameConfig::Hero));
    Body(other, RigidbodyType2D::Kinematic);
    t.Step();
    hero->transform()->SetPosition({0, 0, 0});
    t.Step(2);
    // The hero's box and circle both count, yet they raised one enter between them.
    EXPECT_EQ(relay->checkTriggerDatas[0].TriggerTimes, 2);
    other->transform()->SetPosition({0.5f, 0, 0});
    t.Step(2);
    // The hero's two colliders leave, but the other object still holds the count at 1, so there is
    // no exit. The one exit therefore names Other, although the enter named Hero.
    hero->transform()->SetPosition({4, 0, 0});
    t.Step(2);
    other->transform()->SetPosition({-4, 0, 0});
    t.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Hero", "exit Other"}));
    EXPECT_EQ(relay->checkTriggerDatas[0].TriggerTimes, 0);
    // Nothing tagged Monster came near, so the second entry shows that each entry counts its own
    // tag alone.
    EXPECT_EQ(relay->checkTriggerDatas[1].TriggerTimes, 0);
}

TEST_F(ControlsTest, CollisionRelayComparesTheOtherBodysTag) {
    Box("Floor", {0, -0.5f}, {4, 1})->AddComponent<CheckCollision>()->checkCollisionData.resize(1);
    // The line above ends in resize, which returns nothing, so the relay is fetched again through
    // its object's name.
    auto* relay = GameObject::Find("Floor")->GetComponent<CheckCollision>();
    relay->checkCollisionData[0].TagCompare = std::string(GameConfig::BoxWood);
    int enters = 0, exits = 0;
    relay->checkCollisionData[0].OnCollisionEnter.AddListener([&](Collider2D*) { ++enters; });
    relay->checkCollisionData[0].OnCollisionExit.AddListener([&](Collider2D*) { ++exits; });
    // The tag is on the body's object; its collider sits on an untagged child.
    GameObject* crate = GameObject::Create("Crate");
    crate->SetTag(std::string(GameConfig::BoxWood));
    crate->transform()->SetPosition({0, 0.5f, 0});
    Body(crate, RigidbodyType2D::Dynamic);
    // The child stands at the crate's own position, so its box is centred on the body. It falls
    // about 0.3 before it touches the floor.
    Box("Shape", {0, 0.5f}, {0.4f, 0.4f}, false, crate->transform());
    t.StepSeconds(1.0f);
    EXPECT_EQ(enters, 1);
    // Lifted clear in one go and checked two frames later, long before it could fall back and
    // touch the floor again.
    crate->transform()->SetPosition({0, 3, 0});
    t.Step(2);
    EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace tw::test
