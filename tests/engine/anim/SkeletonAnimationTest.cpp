/*
 * Plays a small figure, parsed from inline JSON, through SkeletonAnimation and checks track
 * callbacks, events, skins, slot resets and the placement of the drawn parts. The fixture gives
 * the component its data, then a test sets animations, steps frames of 1/60 s and reads back
 * either what its callbacks logged or what CollectParts returns. Callbacks run while frames are
 * stepped, so the frame count tells when each one fired. The last test needs no engine and feeds
 * broken files straight to the parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

// A little figure: a body with an arm, eyes that an animation closes, and a hat only one skin wears.
const char* kFigure = R"({
  "bones": [ { "name": "root" },
             { "name": "body", "parent": "root", "y": 1 },
             { "name": "arm", "parent": "body", "x": 0.5 } ],
  "slots": [ { "name": "body", "bone": "body", "attachment": "body" },
             { "name": "arm", "bone": "arm", "attachment": "arm", "x": 0.25 },
             { "name": "eyes", "bone": "body", "attachment": "eyes_open", "color": "#ffffff" },
             { "name": "hat", "bone": "body", "y": 0.5, "order": -1 } ],
  "skins": { "red": { "body": { "sprite": "body_red", "color": [1, 0, 0, 1] } },
             "hatted": { "hat": { "sprite": "hat" } } },
  "animations": {
    "idle": { "duration": 0.5,
              "events": [ { "time": 0, "name": "begin" }, { "time": 0.25, "name": "mid", "int": 7 },
                          { "time": 0.5, "name": "end" } ] },
    "wave": { "duration": 0.5,
              "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 90 } ] } } },
    "sleep": { "duration": 0.5,
               "slots": { "eyes": { "attachment": [ { "time": 0, "name": "eyes_shut" } ],
                                    "color": [ { "time": 0, "color": "#000000" } ] } } }
  }
})";

// Parses anew on each call, so two components do not share data. A failed parse is reported here,
// yet the null pointer is still returned to the caller.
std::shared_ptr<const SkeletonData> Figure() {
    std::string error;
    auto data = SkeletonData::Parse(nlohmann::ordered_json::parse(kFigure), "figure.json", error);
    EXPECT_TRUE(data) << error;
    return data;
}

class SkeletonAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        go = GameObject::Create("Figure");
        anim = go->AddComponent<SkeletonAnimation>();
        anim->SetSkeletonData(Figure());
    }
    void Frames(int n) { t.Step(n, 1.0f / 60.0f); }
    // Sprite names in drawing order, back to front. Slots without an attachment give no entry, so
    // an index here is not a slot number.
    std::vector<std::string> Sprites() {
        std::vector<SkeletonPart> parts;
        anim->CollectParts(parts);
        std::vector<std::string> out;
        for (auto& p : parts) out.emplace_back(p.sprite);
        return out;
    }

    TestEngine t;
    GameObject* go = nullptr;
    SkeletonAnimation* anim = nullptr;
};

TEST_F(SkeletonAnimationTest, CompletionFiresEachLoopAndQueuedAnimationFollows) {
    int loops = 0;
    anim->SetAnimation("idle", true).OnComplete([&](TrackEntry) { ++loops; });
    Frames(75);  // 1.25 s of a 0.5 s loop
    // Passes end at 0.5 s and 1.0 s; the third is only half done at 1.25 s.
    EXPECT_EQ(loops, 2);

    std::vector<std::string> log;
    TrackEntry wave = anim->SetAnimation("wave", false);
    wave.OnComplete([&](TrackEntry e) { log.push_back("complete " + e.AnimationName()); })
        .OnEnd([&](TrackEntry e) { log.push_back("end " + e.AnimationName()); });
    // With a delay of 0 the queued animation starts when wave completes, at 0.5 s or frame 30.
    anim->AddAnimation("idle", true, 0).OnStart([&](TrackEntry e) {
        log.push_back("start " + e.AnimationName());
    });
    Frames(29);
    // After 29 frames wave stands at 0.483 s, so it must still be current; the next frame brings
    // the change.
    EXPECT_EQ(anim->state().GetCurrent(0).AnimationName(), "wave");
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"complete wave", "end wave", "start idle"}));
    EXPECT_EQ(anim->state().GetCurrent(0).AnimationName(), "idle");
    EXPECT_FALSE(wave) << "an entry that has ended is let go";
    // Idle was replaced halfway through its third pass, and that does not count as a completion.
    EXPECT_EQ(loops, 2) << "the replaced entry's callbacks are gone with it";
}

TEST_F(SkeletonAnimationTest, EventsFireAtTheirTimes) {
    std::vector<std::string> log;
    const int64_t f0 = Time::frameCount;
    // Listeners on the state hear whichever entry is playing, unlike OnComplete above, which
    // belongs to one entry.
    anim->state().Event.Add([&](TrackEntry, const EventData& e) {
        // Frames are counted from f0, so the log does not depend on where the frame counter stood.
        // An event without an "int" carries 0 and gets no suffix.
        log.push_back(e.name + "@" + std::to_string(Time::frameCount - f0) + (e.intValue ? ":7" : ""));
    });
    anim->state().Complete.Add(
        [&](TrackEntry) { log.push_back("loop@" + std::to_string(Time::frameCount - f0)); });
    anim->SetAnimation("idle", true);
    Frames(60);
    // The event at time 0 waits for the first step, hence "begin@1". On frame 30 one pass ends and
    // the next begins: the event at the end of the clip comes first, then the completion, then the
    // new pass's "begin". The second "mid" falls at 0.75 s, which is frame 45.
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "mid@15:7", "end@30", "loop@30", "begin@30",
                                             "mid@45:7", "end@60", "loop@60", "begin@60"}));
}

TEST_F(SkeletonAnimationTest, SkinsSetupPoseAndUnknownNames) {
    // The hat slot has no attachment at set-up, so four slots give three parts.
    EXPECT_EQ(Sprites(), (std::vector<std::string>{"body", "arm", "eyes_open"}));
    ASSERT_TRUE(anim->SetSkin("red"));
    std::vector<SkeletonPart> parts;
    anim->CollectParts(parts);
    // Index 0 is the body as long as no hat is drawn behind it. The skin replaces both its sprite
    // and its colour.
    EXPECT_EQ(parts[0].sprite, "body_red");
    EXPECT_EQ(parts[0].color, (Color{1, 0, 0, 1}));
    ASSERT_TRUE(anim->SetSkin("hatted"));
    // The body is back to its plain sprite, because a new skin replaces the one before and does
    // not add to it.
    EXPECT_EQ(Sprites(),
              (std::vector<std::string>{"hat", "body", "arm", "eyes_open"}));  // "order": -1 is at the back

    // An animation that changes slots; the next one finds them back at set-up.
    anim->SetAnimation("sleep", true);
    Frames(2);
    EXPECT_EQ(Sprites()[3], "eyes_shut");
    // Slots are numbered in file order, so the eyes are 2 here but 3 in Sprites(), where the hat
    // comes first.
    EXPECT_EQ(anim->skeleton()->SlotColor(2), Color::black());
    // Wave has no slot keys of its own, so the eyes can open again only through a return to
    // set-up.
    anim->SetAnimation("wave", false);
    Frames(1);
    EXPECT_EQ(Sprites()[3], "eyes_open");
    EXPECT_EQ(anim->skeleton()->SlotColor(2), Color::white());
    // Changes the slot directly, without an animation, to show that the explicit reset undoes that
    // too.
    anim->skeleton()->FindSlot("eyes")->color = Color::gray();
    anim->SetSlotsToSetupPose();
    EXPECT_EQ(anim->skeleton()->SlotColor(2), Color::white());

    LogCapture log;
    EXPECT_FALSE(anim->SetSkin("skin99"));
    EXPECT_FALSE(anim->SetAnimation("dance", true));
    EXPECT_EQ(log.Count("no skin named \"skin99\""), 1);
    EXPECT_EQ(log.Count("no animation named \"dance\""), 1);
    // One line for each failed call and nothing else; the skin and the animation stay as they
    // were.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(anim->skeleton()->skin()->name, "hatted");
    EXPECT_EQ(anim->state().GetCurrent(0).AnimationName(), "wave");
}

TEST_F(SkeletonAnimationTest, PartsFollowBonesTransformAndFlip) {
    go->transform()->SetPosition({10, 0, 0});
    anim->SetAnimation("wave", false);
    Frames(30);  // the arm has turned 90° up
    // Collects anew on each call, so a change made between two checks shows without a step. Index
    // 1 is the arm, since no hat is drawn.
    auto arm = [&] {
        std::vector<SkeletonPart> parts;
        anim->CollectParts(parts);
        return parts[1];
    };
    // The bones put the arm at x = 10 + 0.5. The slot's own offset of 0.25 along x turns with the
    // bone and ends up along y: 1 + 0.25 = 1.25.
    EXPECT_NEAR(arm().position.x, 10.5f, 1e-4f);
    EXPECT_NEAR(arm().position.y, 1.25f, 1e-4f);
    EXPECT_NEAR(arm().rotation, 90, 1e-3f);
    anim->SetFlipX(true);
    // Flipping mirrors around the object's own position: 10 - 0.5 = 9.5.
    EXPECT_NEAR(arm().position.x, 9.5f, 1e-4f);
    EXPECT_LT(arm().world.Determinant(), 0);  // mirrored
    anim->SetRendererEnabled(false);
    EXPECT_TRUE(Sprites().empty());
}

TEST_F(SkeletonAnimationTest, UnscaledSkeletonPlaysWhilePausedAndDisabledOneWaits) {
    anim->unscaledTime = true;
    int done = 0;
    anim->SetAnimation("wave", false).OnComplete([&](TrackEntry) { ++done; });
    GameObject* other = GameObject::Create("Other");
    auto* paused = other->AddComponent<SkeletonAnimation>();
    // This one keeps the default timing, which follows Time::timeScale.
    paused->SetSkeletonData(Figure());
    int otherDone = 0;
    paused->SetAnimation("wave", false).OnComplete([&](TrackEntry) { ++otherDone; });
    Time::timeScale = 0;
    // Forty frames are 0.667 s, enough to finish the 0.5 s wave, which completes once because it
    // does not loop.
    Frames(40);
    Time::timeScale = 1;
    EXPECT_EQ(done, 1);
    EXPECT_EQ(otherDone, 0);
    // With the time scale back at 1, being inactive is all that keeps this skeleton from
    // finishing.
    other->SetActive(false);
    Frames(40);
    EXPECT_EQ(otherDone, 0);
}

TEST(SkeletonDataTest, BrokenFilesSayWhatAndWhere) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The expected texts give the path to the faulty entry with indexes from zero: "bones[1]" is
    // the second bone, and "rotate[1]" is the key at time 0 that follows one at time 1.
    const Case cases[] = {
        {R"({"slots": []})", "f.json: \"bones\" is missing"},
        {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})", "f.json: bones[1]: parent \"c\""},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})",
         "slots[0]: no bone named \"x\""},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0}]}}}}})",
         "animations.w.bones.a.rotate[1]: keys must be in time order"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotate": [{"ease": "Wobbly"}]}}}}})",
         "unknown ease \"Wobbly\""},
        {R"({"bones": [{"name": "a"}], "skins": {"s": {"nope": {}}}})",
         "skins.s.nope: no slot named \"nope\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SkeletonData::Parse(nlohmann::ordered_json::parse(c.json), "f.json", error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tw::test
