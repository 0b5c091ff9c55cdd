/*
 * Runs a small popup controller, parsed from inline JSON, through an Animator on a live GameObject
 * and checks poses, state changes and event calls after a known number of frames. The fixture
 * parses the controller, builds the popup with a child, a behaviour and an animator, and hands the
 * controller over last, because that starts the default state. Clip events reach the behaviour
 * through the operations it registers by name, and the list it keeps of them is what the tests
 * compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/IAlphaTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "tests/support/TestEngine.h"

namespace tw::test {

// Stands for a popup: its hide clip calls AnimationCall_Hide and then Hide, which deactivates it.
class AnimatorTestPopup : public Behaviour, public IAlphaTarget {
public:
    // One entry per operation called, in the order received, so a comparison checks order as well
    // as count.
    std::vector<std::string> calls;
    float alpha = 1;
    void AnimationCall_Hide() { calls.push_back("AnimationCall_Hide"); }
    void Hide(bool stopSound) {
        // The argument goes into the text, so the test sees that the event's "arg": false arrived:
        // "Hide:0". The call is recorded before the object goes inactive.
        calls.push_back(stopSound ? "Hide:1" : "Hide:0");
        gameObject()->SetActive(false);
    }
    // The frame number in the text pins the event to the frame it was sent on.
    void Ping() { calls.push_back("Ping@" + std::to_string(Time::frameCount)); }
    void SetAnimatedAlpha(float a) override { alpha = a; }
    static void Reflect(TypeInfo<AnimatorTestPopup>& t) {
        // These strings are what the clips' "op" entries use, so a rename here needs the same
        // rename in the JSON.
        t.Op("AnimationCall_Hide", &AnimatorTestPopup::AnimationCall_Hide)
            .Op("Hide", &AnimatorTestPopup::Hide)
            .Op("Ping", &AnimatorTestPopup::Ping);
    }
};
REGISTER_COMPONENT(AnimatorTestPopup);

namespace {

// The state Idle names no clip and plays the one that shares its name. Wobble belongs to no state
// and is reached by its clip name. The three events of PopupHide share the time 0.5, so their
// place in the list decides the order of the calls.
const char* kPopupController = R"({
  "defaultState": "Show",
  "states": { "Show": { "clip": "PopupShow", "next": "Idle" }, "Idle": {}, "Hide": { "clip": "PopupHide" } },
  "clips": {
    "PopupShow": { "duration": 0.5,
      "curves": [ { "property": "scale", "keys": [ { "time": 0, "value": 0.5 }, { "time": 0.5, "value": 1 } ] },
                  { "path": "Glow", "property": "active", "keys": [ { "time": 0, "value": false },
                                                                    { "time": 0.25, "value": true } ] },
                  { "property": "alpha", "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 1 } ] } ],
      "events": [ { "time": 0.25, "op": "Ping" } ] },
    "Idle": { "duration": 1, "loop": true,
      "curves": [ { "property": "rotation", "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 90 } ] } ] },
    "PopupHide": { "duration": 0.5,
      "curves": [ { "property": "position", "keys": [ { "time": 0, "value": [0, 0] }, { "time": 0.5, "value": [0, -2] } ] } ],
      "events": [ { "time": 0.5, "op": "AnimationCall_Hide" }, { "time": 0.5, "op": "Hide", "arg": false },
                  { "time": 0.5, "op": "Ping" } ] },
    "Wobble": { "duration": 0.2, "events": [ { "time": 0.1, "op": "NoSuchOperation" } ] }
  }
})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        controller =
            AnimatorController::Parse(nlohmann::ordered_json::parse(kPopupController), "popup.json", error);
        // A failed assertion ends SetUp here with the parser's message, and the test body is then
        // skipped, so no test runs on a null controller.
        ASSERT_TRUE(controller) << error;
        popup = GameObject::Create("Popup");
        glow = GameObject::Create("Glow", popup->transform());
        behaviour = popup->AddComponent<AnimatorTestPopup>();
        animator = popup->AddComponent<Animator>();
        // This animator ignores Time::timeScale, which the pause test depends on.
        animator->updateMode = AnimatorUpdateMode::UnscaledTime;
        // The first pose is applied during this call and already switches Glow off, so the child
        // has to exist by now.
        animator->SetController(controller);
    }
    // At 60 frames a second, 15 frames are 0.25 s and 30 are 0.5 s, the times the clips' keys and
    // events use.
    void Frames(int n) { t.Step(n, 1.0f / 60.0f); }

    // Declared first, so it is built before the other members and destroyed after them.
    TestEngine t;
    std::shared_ptr<const AnimatorController> controller;
    GameObject* popup = nullptr;
    GameObject* glow = nullptr;
    AnimatorTestPopup* behaviour = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ClipsPoseAndTheirEventsCallOperations) {
    // The default state starts at once, its first pose already applied.
    EXPECT_EQ(animator->CurrentState(), "Show");
    EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 0.5f);
    EXPECT_FALSE(glow->activeSelf());
    // Taken before any step: the Ping at 0.25 s is due 0.25 × 60 = 15 frames later.
    const int64_t f0 = Time::frameCount;
    Frames(15);
    EXPECT_TRUE(glow->activeSelf());
    // Alpha runs from 0 to 1 over 0.5 s, so at 0.25 s it is halfway.
    EXPECT_NEAR(behaviour->alpha, 0.5f, 1e-3f);
    EXPECT_EQ(behaviour->calls, (std::vector<std::string>{"Ping@" + std::to_string(f0 + 15)}));
    Frames(15);
    // The scale keys hold a single number that applies to both axes; x was read above, y is read
    // here.
    EXPECT_FLOAT_EQ(popup->transform()->localScale().y, 1);
    EXPECT_EQ(animator->CurrentState(), "Idle");  // "next" follows a single play
    Frames(30);
    // Idle turns 90° in 1 s, so 30 frames after it began the angle is 45°.
    EXPECT_NEAR(popup->transform()->localEulerAngles().z, 45, 0.1f);

    // The hide clip closes the popup; an event after the one that deactivated it is not sent.
    behaviour->calls.clear();
    animator->Play("Hide");
    Frames(30);
    EXPECT_EQ(behaviour->calls, (std::vector<std::string>{"AnimationCall_Hide", "Hide:0"}));
    EXPECT_FALSE(popup->activeSelf());
    // The last pose holds although the popup was switched off on the frame that reached it.
    EXPECT_FLOAT_EQ(popup->transform()->localPosition().y, -2);
}

TEST_F(AnimatorTest, UnscaledAnimatorFinishesWhilePausedAndAScaledOneWaits) {
    GameObject* other = GameObject::Create("Level");
    auto* scaledBehaviour = other->AddComponent<AnimatorTestPopup>();
    auto* scaled = other->AddComponent<Animator>();
    // The update mode stays at its default here, which follows Time::timeScale.
    scaled->SetController(controller);
    Time::timeScale = 0;
    // The 30 frames are 0.5 s of unscaled time, just enough to finish Show, and no scaled time at
    // all.
    Frames(30);
    Time::timeScale = 1;
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // The one call is the Ping of Show; the Idle clip has no events.
    EXPECT_EQ(behaviour->calls.size(), 1u);
    EXPECT_EQ(scaled->CurrentState(), "Show");
    EXPECT_FLOAT_EQ(scaled->NormalizedTime(), 0);
    EXPECT_TRUE(scaledBehaviour->calls.empty());
}

TEST_F(AnimatorTest, ReenablingRestartsTheDefaultStateAndNamesAreChecked) {
    animator->Play("Hide");
    Frames(10);
    // Hide is a third of the way through (10 / 60 / 0.5), so finding Show at 0 afterwards proves a
    // restart and not a resume.
    popup->SetActive(false);
    popup->SetActive(true);
    EXPECT_EQ(animator->CurrentState(), "Show");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0);
    // Switches off the component alone, with the object still active. Had the ten frames counted,
    // the time checked below would be 0.5 instead of about 0.167.
    animator->SetEnabled(false);
    Frames(10);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->CurrentState(), "Show");
    Frames(5);
    EXPECT_NEAR(animator->NormalizedTime(), 5.0f / 60 / 0.5f, 1e-3f);  // from its start again

    // A clip plays by its own name too; an unknown name changes nothing.
    animator->Play("PopupHide");
    EXPECT_EQ(animator->CurrentState(), "PopupHide");
    LogCapture log;
    animator->Play("Nothing");
    EXPECT_EQ(animator->CurrentState(), "PopupHide");
    EXPECT_EQ(log.Count("no state or clip named \"Nothing\""), 1);
    animator->Play("Wobble");
    // Ten frames are 0.167 s, past the event at 0.1 s but short of the clip's end at 0.2 s, so the
    // complaint is logged once.
    Frames(10);
    EXPECT_EQ(log.Count("calls \"NoSuchOperation\", which no behaviour of the object has"), 1);
}

// Each case pairs a broken file with a piece of the message it must give. Parse has to return null
// and fill in the error, which leads from the file name or the entry's path to the fault, as in
// "clips.c.curves[0].keys[0]" for the first key of the first curve.
TEST(AnimatorControllerTest, BrokenFilesSayWhatAndWhere) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"states": {}})", "a.json: \"clips\" is missing"},
        {R"({"clips": {"c": {}}, "states": {"s": {"clip": "x"}}})", "states.s: no clip named \"x\""},
        {R"({"clips": {"c": {"curves": [{"property": "colour", "keys": [{"value": 1}]}]}}})",
         "clips.c.curves[0]: unknown property \"colour\""},
        {R"({"clips": {"c": {"curves": [{"property": "position", "keys": [{"value": 1}]}]}}})",
         "clips.c.curves[0].keys[0]: \"value\" of a position curve"},
        {R"({"clips": {"c": {"duration": 0.1, "events": [{"time": 0.5, "op": "X"}]}}})",
         "after the clip's duration"},
        {R"({"clips": {"c": {}}, "defaultState": "d"})", "\"defaultState\" names no state \"d\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(nlohmann::ordered_json::parse(c.json), "a.json", error));
        // Looks for a part of the message, so the text around it may change freely.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tw::test
