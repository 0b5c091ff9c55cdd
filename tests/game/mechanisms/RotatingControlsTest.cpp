// Levers, drag wheels, the on-screen wheel, rotators and chains: what each turns, what it raises,
// and the level data that cannot work.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/render/ShapeRenderer.h"
#include "game/mechanisms/ClickContinuity.h"
#include "game/mechanisms/RotationAngleController.h"
#include "game/mechanisms/SteeringWheel.h"
#include "game/mechanisms/SteeringWheel2.h"
#include "game/mechanisms/SwitchLever.h"
#include "game/mechanisms/TankChain.h"
#include "tests/game/mechanisms/MechanismFixture.h"

namespace tw::test {
namespace {

using RotatingControlsTest = MechanismFixture;

float LocalZ(const Ref<GameObject>& go) {
    return SignedDegrees(go->transform()->localEulerAngles().z);
}

// Builds a scene text into the active scene; the errors, empty when it loaded.
std::vector<std::string> BuildScene(const std::string& text) {
    std::vector<std::string> errors;
    Scene* scene = Engine::Get().activeScene();
    if (ContentLoader::BuildScene(Json::parse(text), "scenes/Test.json", scene, errors))
        for (GameObject* g : std::vector<GameObject*>(scene->GetRootGameObjects())) g->FinishLoad();
    return errors;
}

SwitchLever* MakeLever(std::vector<float>& fractions, std::vector<bool>& done) {
    GameObject* root = GameObject::Create("Lever");
    root->SetActive(false);
    GameObject* arm = GameObject::Create("Arm", root->transform());
    auto* lever = root->AddComponent<SwitchLever>();
    lever->lever = arm;
    lever->SwitchLeverChanged.AddListener([&fractions](float f) { fractions.push_back(f); });
    lever->SwitchLeverChangeDone.AddListener([&done](bool on) { done.push_back(on); });
    root->SetActive(true);
    return lever;
}

TEST_F(RotatingControlsTest, LeverSwingsInTwoSecondsAndAReversalReturnsFromWhereItIs) {
    std::vector<float> fractions;
    std::vector<bool> done;
    SwitchLever* lever = MakeLever(fractions, done);
    t.Step();
    ASSERT_EQ(fractions, std::vector<float>{0});  // placed at off and raised when first active
    EXPECT_NEAR(LocalZ(lever->lever), -85, 1e-3f);

    lever->Press();
    t.StepSeconds(1.0f);
    EXPECT_NEAR(lever->leverRotatePercent, 0.5f, 0.02f);
    EXPECT_NEAR(LocalZ(lever->lever), 0, 2);  // through upright, not the long way round
    t.StepSeconds(1.05f);
    EXPECT_NEAR(LocalZ(lever->lever), 85, 1e-3f);
    EXPECT_EQ(done, std::vector<bool>{true});
    for (size_t i = 1; i < fractions.size(); ++i) EXPECT_GE(fractions[i], fractions[i - 1]);
    EXPECT_FLOAT_EQ(fractions.back(), 1);

    // Off again, then back on after 0.5 s: the return takes only the 0.5 s it has come.
    lever->Press();
    t.StepSeconds(0.5f);
    EXPECT_NEAR(lever->leverRotatePercent, 0.75f, 0.02f);
    lever->Press();
    t.StepSeconds(0.45f);
    EXPECT_EQ(done.size(), 1u);  // neither the interrupted swing nor the unfinished return
    t.StepSeconds(0.1f);
    EXPECT_EQ(done, (std::vector<bool>{true, true}));
    EXPECT_FLOAT_EQ(lever->leverRotatePercent, 1);
}

TEST_F(RotatingControlsTest, WheelDirectionFollowsWhichSideOfTheCentreTheMoveCrosses) {
    struct Case {
        Vector2 from, to;
        int direction;
    };
    const Case cases[] = {
        {{-1, -0.5f}, {-1, 0.5f}, -1},  // up on the left: clockwise
        {{1, -0.5f}, {1, 0.5f}, 1},     // up on the right: counter-clockwise
        {{-1, 0.5f}, {-1, -0.5f}, 1},   // down on the left
        {{1, 0.5f}, {1, -0.5f}, -1},    // down on the right
        {{-1, 1}, {1, 1}, 0},           // level: no turn
        {{0.5f, 2}, {1, 1}, -1},        // down, its line crossing y = 0 right of the centre
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteeringWheel::TurnDirection({0, 0}, c.from, c.to), c.direction)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
}

// A wheel at the origin with range (−270, 0) and a ratchet sound, resting at 0 (fraction 1).
class WheelTest : public MechanismFixture {
protected:
    void SetUp() override {
        GameObject* root = GameObject::Create("Wheel");
        root->SetActive(false);
        GameObject* icon = GameObject::Create("Icon", root->transform());
        sound = root->AddComponent<AudioSource>();
        sound->playOnAwake = false;
        std::string error;
        sound->clip = AudioClipLibrary::Content().Load("Rotate_Wheel", error);
        wheel = root->AddComponent<SteeringWheel>();
        wheel->wheelIcon = icon;
        wheel->wheelRotationRange = {-270, 0};
        wheel->SteeringWheelChangedCallback.AddListener([this](float f) { fractions.push_back(f); });
        root->SetActive(true);
        t.Step();
    }
    // Drags along the circle of radius 1 from `fromDeg` by `byDeg` in 5° steps.
    void DragAround(float fromDeg, float byDeg) {
        auto at = [](float deg) {
            return Vector3{std::cos(deg * Mathf::Deg2Rad), std::sin(deg * Mathf::Deg2Rad), 0};
        };
        wheel->BeginDrag(at(fromDeg));
        const int steps = static_cast<int>(std::fabs(byDeg) / 5);
        for (int i = 1; i <= steps; ++i) wheel->DragTo(at(fromDeg + byDeg * i / steps));
    }
    SteeringWheel* wheel = nullptr;
    AudioSource* sound = nullptr;
    std::vector<float> fractions;
};

TEST_F(WheelTest, TurnsWithinItsRangeAndKeepsItsAngleBetweenDrags) {
    EXPECT_EQ(fractions, std::vector<float>{1});
    DragAround(0, -90);  // clockwise
    EXPECT_NEAR(LocalZ(wheel->wheelIcon), -90, 0.5f);
    EXPECT_NEAR(fractions.back(), 2.0f / 3, 0.01f);
    EXPECT_TRUE(sound->isPlaying());
    wheel->EndDrag();
    EXPECT_FALSE(sound->isPlaying());

    // Counter-clockwise past the upper limit: held at 0.
    DragAround(-90, 150);
    EXPECT_NEAR(LocalZ(wheel->wheelIcon), 0, 1e-3f);
    EXPECT_FLOAT_EQ(fractions.back(), 1);
    wheel->EndDrag();

    // Clockwise far past the lower limit: held at −270, and the ratchet falls silent there.
    DragAround(0, -400);
    EXPECT_NEAR(SignedDegrees(wheel->currentLeverLocalEulerAngles.z), 90, 1e-3f);  // −270
    EXPECT_FLOAT_EQ(wheel->currentLeverLocalEulerAngles.z, -270);
    EXPECT_FLOAT_EQ(fractions.back(), 0);
    EXPECT_FALSE(sound->isPlaying());  // paused against the limit
    wheel->EndDrag();
    EXPECT_FLOAT_EQ(wheel->lastAngles, -270);
}

TEST_F(WheelTest, GainsScaleEachDirection) {
    wheel->leverRotationSpeed = {1, 2};  // clockwise drags turn twice as far
    DragAround(0, -45);
    EXPECT_NEAR(wheel->currentLeverLocalEulerAngles.z, -90, 0.5f);
    wheel->EndDrag();
    DragAround(-45, 45);
    EXPECT_NEAR(wheel->currentLeverLocalEulerAngles.z, -45, 0.5f);
}

TEST_F(RotatingControlsTest, OnScreenWheelFollowsTheFingerAndSpringsBack) {
    GameObject* root = GameObject::Create("Wheel2");
    auto* w = root->AddComponent<SteeringWheel2>();
    t.Step();
    w->centerPoint = {500, 500};
    w->Press({500, 700});    // straight up
    w->DragTo({510, 505});   // inside the dead zone round the centre: no turn
    EXPECT_EQ(w->GetAngle(), 0);
    w->Press({500, 700});
    w->DragTo({700, 500});   // a quarter turn clockwise on the right
    EXPECT_NEAR(w->GetAngle(), 90, 1e-3f);
    w->DragTo({501, 300});
    w->DragTo({300, 500});   // on round the left: the angle from up falls, the turn goes on
    EXPECT_NEAR(w->GetAngle(), 200, 1e-3f);  // clamped at maximumSteeringAngle
    EXPECT_NEAR(w->GetClampedValue(), 1, 1e-5f);

    w->wheelAngle = 100;
    w->Release({500, 505});  // in the dead zone: let go at 100°
    t.StepSeconds(0.25f);
    EXPECT_NEAR(w->GetAngle(), 50, 3.5f);
    EXPECT_NEAR(root->transform()->localEulerAngles().z, 360 - w->GetAngle(), 1e-3f);
    t.StepSeconds(0.26f);
    EXPECT_EQ(w->GetAngle(), 0);
}

// A rotator on a child "Gate" with Angle1 90 and Angle2 0.
RotationAngleController* MakeRotator(bool autoRepeat = false) {
    GameObject* root = GameObject::Create("Rotator");
    root->SetActive(false);
    GameObject* gate = GameObject::Create("Gate", root->transform());
    auto* r = root->AddComponent<RotationAngleController>();
    r->TargetAngle = gate;
    r->Angle1 = 90;
    r->Angle2 = 0;
    r->AutoRepeatBool = autoRepeat;
    r->Awake();
    root->SetActive(true);
    return r;
}

TEST_F(RotatingControlsTest, RotatorDoneRequestsWaitForTheTurnAndMultiClicksInterrupt) {
    RotationAngleController* r = MakeRotator();
    t.Step();
    r->ChangeAngleDone(false);  // the first request is served: 90 → 0
    t.Step(3);
    EXPECT_TRUE(r->isRun);
    r->ChangeAngleDone(true);  // dropped while the turn runs, and not recorded
    t.StepSeconds(0.25f);
    EXPECT_FALSE(r->isRun);
    EXPECT_EQ(LocalZ(r->TargetAngle), 0);
    r->ChangeAngleDone(true);  // now served
    t.StepSeconds(0.25f);
    EXPECT_EQ(LocalZ(r->TargetAngle), 90);

    r->ChangeAngleDone(false);
    t.Step(6);  // halfway
    r->ChangeAngleMultiClick(true);  // interrupts and starts again from Angle2
    EXPECT_EQ(LocalZ(r->TargetAngle), 0);
    t.StepSeconds(0.1f);
    EXPECT_NEAR(LocalZ(r->TargetAngle), 45, 6);
    EXPECT_EQ(LocalZ(r->TargetAngle), std::round(LocalZ(r->TargetAngle)));  // whole degrees
    t.StepSeconds(0.15f);
    EXPECT_EQ(LocalZ(r->TargetAngle), 90);
    EXPECT_FALSE(r->isRun);
}

TEST_F(RotatingControlsTest, RotatorTurnsByToAndAlongAFraction) {
    RotationAngleController* r = MakeRotator();
    t.Step();
    struct Case {
        float fraction, z;
    };
    for (Case c : {Case{0, 90}, Case{0.5f, 45}, Case{1, 0}, Case{-1, 90}, Case{3, 0}}) {
        r->ChangeAngleDone(c.fraction);
        EXPECT_NEAR(LocalZ(r->TargetAngle), c.z, 1e-3f) << c.fraction;
    }
    r->ChangeAngle360(90);
    r->ChangeAngle360(90);  // ignored while the first turn runs
    t.StepSeconds(0.25f);
    EXPECT_EQ(LocalZ(r->TargetAngle), 90);

    // Turning to an angle cuts a running turn short; the rotator still serves requests afterwards.
    r->ChangeAngleMultiClick(false);
    r->ChangeSetAngle(-30);
    t.StepSeconds(0.25f);
    EXPECT_EQ(LocalZ(r->TargetAngle), -30);
    EXPECT_FALSE(r->isRun);

    r->ChangeAngleLoop(true);
    r->ChangeAngleLoop(true);  // one endless rotation, not two
    t.Step(5);
    EXPECT_NEAR(LocalZ(r->TargetAngle), 0, 1e-3f);  // 6° a frame
    r->ChangeAngleLoop(false);
    t.Step(5);
    EXPECT_NEAR(LocalZ(r->TargetAngle), 0, 1e-3f);
}

TEST_F(RotatingControlsTest, AutomaticRotatorSwingsEveryTwoSeconds) {
    RotationAngleController* r = MakeRotator(true);
    struct Sample {
        float at, z;
    };
    float now = 0;
    for (Sample s : {Sample{0.25f, 90}, Sample{1.9f, 90}, Sample{2.25f, 0}, Sample{3.9f, 0}, Sample{4.25f, 90}}) {
        t.StepSeconds(s.at - now);
        now = s.at;
        EXPECT_EQ(LocalZ(r->TargetAngle), s.z) << "at " << s.at << " s";
    }
}

TEST_F(RotatingControlsTest, LeverAndButtonDriveTheRotatorsFloatAndBoolOperationsByName) {
    // The same operation name serves a float event and a bool event.
    const auto errors = BuildScene(R"({ "objects": [
      { "name": "Gate", "components": [ { "type": "RotationAngleController", "TargetAngle": "@Gate/Leaf",
          "Angle1": 0, "Angle2": 90 } ], "children": [ { "name": "Leaf" } ] },
      { "name": "Lever", "components": [ { "type": "SwitchLever", "lever": "@Lever/Arm", "leverRotationTime": 1,
          "SwitchLeverChanged": [ { "target": "@Gate", "op": "RotationAngleController.ChangeAngleDone" } ] } ],
        "children": [ { "name": "Arm" } ] },
      { "name": "Other", "components": [ { "type": "RotationAngleController", "TargetAngle": "@Other",
          "Angle1": 30, "Angle2": 60 } ] },
      { "name": "Button", "components": [ { "type": "SwitchLever", "lever": "@Button", "leverRotationTime": 0.1,
          "SwitchLeverChangeDone": [ { "target": "@Other", "op": "RotationAngleController.ChangeAngleDone" } ] } ] }
    ] })");
    ASSERT_TRUE(errors.empty()) << errors[0];
    t.Step();
    auto* lever = GameObject::Find("Lever")->GetComponent<SwitchLever>();
    GameObject* leaf = GameObject::Find("Gate/Leaf");
    lever->Press();
    t.StepSeconds(0.5f);
    EXPECT_NEAR(leaf->transform()->localEulerAngles().z, 45, 2);
    t.StepSeconds(0.6f);
    EXPECT_NEAR(leaf->transform()->localEulerAngles().z, 90, 1e-3f);

    GameObject::Find("Button")->GetComponent<SwitchLever>()->Press();
    t.StepSeconds(0.4f);  // done(true) → the animated turn to Angle1
    EXPECT_EQ(GameObject::Find("Other")->transform()->localEulerAngles().z, 30);
}

// A chain shape with its edge picture, two gears and Speed 2.
TankChain* MakeChain(bool withEdge) {
    GameObject* root = GameObject::Create("Chain");
    root->SetActive(false);
    auto* shape = root->AddComponent<ShapeRenderer>();
    shape->shape = ShapeKind::Capsule;
    if (withEdge) shape->edgeSprite = "mech_chain";
    auto* chain = root->AddComponent<TankChain>();
    for (const char* name : {"GearA", "GearB"}) chain->LstGear.emplace_back(GameObject::Create(name, root->transform()));
    chain->Angle1 = -360;
    chain->Angle2 = 0;
    root->SetActive(true);
    return chain;
}

TEST_F(RotatingControlsTest, ChainFractionPlacesTextureAndGears) {
    TankChain* chain = MakeChain(true);
    struct Case {
        float t, offset, gear;  // gear as read back, 0…360
    };
    const Case cases[] = {{0.25f, 0, 0}, {0.3f, 0.2f, 72}, {0, 0, 0}, {1, 0, 0}, {0.6f, 0.4f, 144}, {-4, 0, 0}};
    for (const Case& c : cases) {
        chain->ChangeTankChainRunFloat(c.t);
        EXPECT_NEAR(chain->shapeRenderer->GetTextureOffset(1).x, c.offset, 1e-4f) << c.t;
        for (auto& gear : chain->LstGear)
            EXPECT_NEAR(gear->transform()->localEulerAngles().z, c.gear, 1e-2f) << c.t;
    }
}

TEST_F(RotatingControlsTest, ChainRunsScrollAndTurnAndRepeatsAreIgnored) {
    TankChain* chain = MakeChain(true);
    t.Step();
    chain->TankChainRunBool(true);
    EXPECT_NEAR(chain->startOffset.x, -2, 1e-4f);
    t.Step(6);  // halfway
    EXPECT_NEAR(chain->startOffset.x, 0, 0.1f);
    EXPECT_NEAR(chain->LstGear[0]->transform()->localEulerAngles().z, 180, 20);
    t.StepSeconds(0.2f);
    EXPECT_NEAR(chain->shapeRenderer->GetTextureOffset(1).x, 2, 1e-4f);
    chain->TankChainRunBool(true);  // a repeat
    EXPECT_FALSE(chain->tweenRun.IsActive());
    chain->TankChainRunBool(false);
    t.StepSeconds(0.25f);
    EXPECT_NEAR(chain->startOffset.x, -2, 1e-4f);
}

TEST_F(RotatingControlsTest, LevelDataThatCannotWorkIsAContentError) {
    struct Case {
        const char* components;
        const char* fault;  // "" when the object is fine
    };
    const Case cases[] = {
        {R"([ { "type": "SteeringWheel" } ])", "wheelRotationRange (270, 0) must start with the lower angle"},
        {R"([ { "type": "SteeringWheel", "wheelRotationRange": [40, 40] } ])", "must start with the lower angle"},
        {R"([ { "type": "SteeringWheel", "wheelRotationRange": [-270, 0] } ])", ""},
        {R"([ { "type": "TankChain" } ])", "needs a ShapeRenderer"},
        {R"([ { "type": "ShapeRenderer" }, { "type": "TankChain" } ])", "has 1 material"},
        {R"([ { "type": "ShapeRenderer", "edgeSprite": "mech_chain" }, { "type": "TankChain" } ])", ""},
    };
    for (const Case& c : cases) {
        const auto errors = BuildScene(std::string(R"({ "objects": [ { "name": "Thing", "components": )") +
                                       c.components + " } ] }");
        if (*c.fault == 0) {
            EXPECT_TRUE(errors.empty()) << c.components << ": " << errors[0];
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.components;
            EXPECT_NE(errors[0].find("scenes/Test.json: Thing: "), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        }
        for (GameObject* g : std::vector<GameObject*>(Engine::Get().activeScene()->GetRootGameObjects()))
            if (g->name() == "Thing") Engine::Get().DestroyImmediate(g);
    }
    // Built from code all the same, a chain without its second material is driven without a crash.
    TankChain* chain = MakeChain(false);
    chain->TankChainRunBool(true);
    t.StepSeconds(0.3f);
    EXPECT_NEAR(chain->LstGear[0]->transform()->localEulerAngles().z, 0, 1e-2f);  // at −360
    chain->ChangeTankChainRunFloat(0.3f);
    EXPECT_NEAR(chain->LstGear[0]->transform()->localEulerAngles().z, 72, 1e-2f);
}

}  // namespace
}  // namespace tw::test
