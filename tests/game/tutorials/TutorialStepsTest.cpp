// The tutorial levels step by step: steps move on one at a time, and while a step waits only the
// gesture it teaches reaches the level. The levels' replays play the steps through.
#include <gtest/gtest.h>

#include <map>
#include <typeinfo>
#include <vector>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Replay.h"
#include "engine/input/SwipeDetector.h"
#include "engine/input/PhysicsRaycaster2D.h"
#include "engine/render/Camera.h"
#include "game/hero/HeroController.h"
#include "game/mechanisms/LevelRun.h"
#include "game/tutorials/TutorialControlLv0.h"
#include "game/tutorials/TutorialControlLv1.h"
#include "game/tutorials/TutorialControlLv2.h"
#include "game/tutorials/TutorialControlLv3.h"
#include "game/tutorials/TutorialHand.h"
#include "tests/game/levels/LevelRunFixture.h"

namespace tw::test {
namespace {

struct StepCase {
    int32_t from, to, after;
};
const StepCase kStepCases[] = {
    {0, 1, 1}, {1, 3, 1}, {1, 2, 2}, {2, 2, 2}, {3, 2, 3}, {0, -1, 0}, {4, 5, 5},
};

template <class Control>
void ExpectOnlyOneStepAtATime() {
    GameObject* go = GameObject::Create("Tutorial");
    auto* control = go->AddComponent<Control>();
    for (const StepCase& c : kStepCases) {
        control->Count = c.from;
        control->SetCount(c.to);
        EXPECT_EQ(control->Count, c.after) << typeid(Control).name() << " from " << c.from << " to " << c.to;
    }
    Object::Destroy(go);
}

// What the player could do at one moment: tap level objects, swipe.
struct Inputs {
    bool taps, swipes;
    auto operator<=>(const Inputs&) const = default;
};

bool RayCasterOn() {
    Camera* camera = Camera::main();
    auto* caster = camera ? camera->GetComponent<PhysicsRaycaster2D>() : nullptr;
    return caster && caster->enabled();
}

bool SwipesOn() {
    HeroController* hero = HeroController::Instance;
    Transform* child = hero ? hero->transform()->Find("SwipeDetector") : nullptr;
    auto* swipe = child ? child->gameObject()->GetComponent<SwipeDetector>() : nullptr;
    return swipe && swipe->enabled();
}

// Every (step, hand shown) the level went through while its tutorial was showing, with the inputs
// seen then, and the steps in the order they came.
struct Walkthrough {
    std::map<std::pair<int32_t, bool>, std::set<Inputs>> inputs;
    std::vector<int32_t> steps;
    std::map<int32_t, int> firstFrame;  // the replay frame each step was first seen, showing or not
    bool endedShowing = true;
    LevelRun::Outcome outcome = LevelRun::Outcome::Running;
};

template <class Control>
Walkthrough PlayThrough(int level, const std::string& replayName) {
    Walkthrough w;
    std::string error;
    Replay replay;
    EXPECT_TRUE(Replay::Load(Content::Root() / "replays" / replayName, replay, error)) << error;
    EXPECT_TRUE(LevelRun::Start(level, error)) << error;
    w.outcome = LevelRun::Play(replay, -1, [&](int frame) {
                    Control* c = Control::instance;
                    if (!c) return;
                    w.firstFrame.try_emplace(c->Count, frame);
                    if (!c->isShowingTutorial) return;
                    if (w.steps.empty() || w.steps.back() != c->Count) w.steps.push_back(c->Count);
                    const bool shown = c->tutorialHand && c->tutorialHand->Shown();
                    w.inputs[{c->Count, shown}].insert({RayCasterOn(), SwipesOn()});
                }).outcome;
    if (Control* c = Control::instance) w.endedShowing = c->isShowingTutorial;
    return w;
}

using Expected = std::map<std::pair<int32_t, bool>, std::set<Inputs>>;
constexpr Inputs kNone{false, false}, kTaps{true, false}, kBoth{true, true};

class TutorialStepsTest : public LevelRunFixture<> {};

TEST_F(TutorialStepsTest, EveryControllerMovesOnOnlyToTheNextStep) {
    ExpectOnlyOneStepAtATime<TutorialControlLv0>();
    ExpectOnlyOneStepAtATime<TutorialControlLv1>();
    ExpectOnlyOneStepAtATime<TutorialControlLv2>();
    ExpectOnlyOneStepAtATime<TutorialControlLv3>();
}

// Level 0: the tap on the hero, the left swipe, the plate, the right swipe, each in its turn.
TEST_F(TutorialStepsTest, Level0TeachesTheTapThenEachSwipe) {
    const Walkthrough w = PlayThrough<TutorialControlLv0>(0, "level0_win.json");
    EXPECT_EQ(w.outcome, LevelRun::Outcome::Win);
    EXPECT_EQ(w.steps, (std::vector<int32_t>{0, 1, 2, 3}));  // step 4 ends the showing at once
    EXPECT_FALSE(w.endedShowing);
    const Expected expected{
        {{0, true}, {kTaps}},                 // the hand taps the hero: only taps
        {{1, false}, {kNone}},                // the walk before the swipe is shown
        {{1, true}, {kBoth}},                 // the hand swipes left
        {{2, false}, {kTaps}},                // walking to the plate: a tap may stop, no swipe turns
        {{3, false}, {kNone}},                // on the plate, before the right swipe is shown
        {{3, true}, {kBoth}},
    };
    EXPECT_EQ(w.inputs, expected);
}

// Level 1: after the lever and the red button the hand points at the puzzle piece until it is taken;
// played again once the piece is in the save, the tutorial ends there without pointing at it.
TEST_F(TutorialStepsTest, Level1PointsAtThePieceOnlyUntilItIsTaken) {
    const Walkthrough first = PlayThrough<TutorialControlLv1>(1, "level1_win.json");
    EXPECT_EQ(first.outcome, LevelRun::Outcome::Win);
    EXPECT_EQ(first.steps, (std::vector<int32_t>{0, 1, 2}));  // the piece's step 3 ends the showing
    EXPECT_TRUE(first.inputs.contains({2, true})) << "the hand never pointed at the piece";
    ASSERT_GT(SaveLoadData::Data.LstLevel_Pieces_active.size(), 1u);
    ASSERT_EQ(SaveLoadData::Data.LstLevel_Pieces_active[1], 1);

    const Walkthrough again = PlayThrough<TutorialControlLv1>(1, "level1_win_early_button_ignored.json");
    EXPECT_EQ(again.outcome, LevelRun::Outcome::Win);
    EXPECT_EQ(again.steps, (std::vector<int32_t>{0, 1}));  // step 2 finishes at once
    EXPECT_TRUE(again.firstFrame.contains(2));
    EXPECT_FALSE(again.inputs.contains({2, true})) << "pointed at a piece already taken";
}

// Level 2: the hand points at the switch and only taps work until it is flipped.
TEST_F(TutorialStepsTest, Level2TeachesTheSwitch) {
    const Walkthrough w = PlayThrough<TutorialControlLv2>(2, "level2_win.json");
    EXPECT_EQ(w.outcome, LevelRun::Outcome::Win);
    EXPECT_EQ(w.steps, (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(w.endedShowing);
    const Expected expected{
        {{0, false}, {kNone}},  // the first frame, before the hand is out
        {{0, true}, {kTaps}},   // the hand presses the switch
        {{1, false}, {kTaps}},  // flipped: the hand is gone at once, the step ends on the next frame
    };
    EXPECT_EQ(w.inputs, expected);
}

// Level 3: the hand circles the wheel until the ball the wheel lets go lands on the plate; a tap on
// the wheel turns nothing and leaves the step where it was. Nothing is switched off on this level.
TEST_F(TutorialStepsTest, Level3TeachesTheWheelAndIgnoresATapOnIt) {
    constexpr int kTapOnWheel = 120, kTurnStarts = 200;  // frames of the replay
    const Walkthrough w = PlayThrough<TutorialControlLv3>(3, "level3_win_tap_on_wheel_ignored.json");
    EXPECT_EQ(w.outcome, LevelRun::Outcome::Win);
    EXPECT_EQ(w.steps, (std::vector<int32_t>{0}));  // step 1 ends the showing at once
    ASSERT_TRUE(w.firstFrame.contains(0) && w.firstFrame.contains(1));
    EXPECT_LT(w.firstFrame.at(0), kTapOnWheel);
    EXPECT_GT(w.firstFrame.at(1), kTurnStarts) << "the tap on the wheel moved the tutorial on";
    EXPECT_FALSE(w.endedShowing);
    const Expected expected{
        {{0, true}, {kBoth}},  // the hand circles the wheel; taps and swipes stay on
    };
    EXPECT_EQ(w.inputs, expected);
}

}  // namespace
}  // namespace tw::test
