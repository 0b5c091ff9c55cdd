/*
 * Tests replays in three ways: a fixture file drives a scene without a real pointer, a recording
 * is turned into JSON and read back, and malformed input is refused with a message that names the
 * place. Time is counted in engine frames, so the number of steps taken before an event decides
 * its frame, and adding or removing a step changes the expected values.
 */
#include "engine/input/Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeInfo.h"
#include "tests/support/TestEngine.h"

namespace tw {

// The tap target of the view_Tap fixture scene.
class ViewTapCounter : public Behaviour {
public:
    int downs = 0, clicks = 0, pauses = 0, resumes = 0;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
    // The brackets pick one of the two counters, and the increment then applies to that one.
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};
// Registered so that loading the view_Tap scene can create the component by its type.
REGISTER_COMPONENT(ViewTapCounter);

namespace {

const std::filesystem::path kFixtures = TAPWALK_FIXTURE_DIR;

TEST(ReplayTest, DrivesATapOnAColliderHeadless) {
    test::TestEngine t;
    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::Load(kFixtures / "replays/view_tap.json", replay, error)) << error;
    EXPECT_EQ(replay.scene, "view_Tap");
    EXPECT_EQ(replay.length(), 30);
    ASSERT_TRUE(SceneManager::LoadSceneNow(replay.scene));
    auto& player = t.engine().System<ReplayPlayer>();
    player.Play(replay);
    auto* target = GameObject::Find("Target")->GetComponent<ViewTapCounter>();

    t.Step(6);  // frames 0–5: the press lands in frame 5
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->clicks, 0);
    // The remaining 30 − 6 = 24 frames bring the replay to its end, which finished() then reports.
    t.Step(replay.length() - 6);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(target->downs, 2);
    EXPECT_EQ(target->clicks, 1);  // the second press is dragged off the target
    EXPECT_EQ(target->pauses, 1);
    EXPECT_EQ(target->resumes, 1);
}

TEST(ReplayTest, RecordingReadsBackAsTheSameEvents) {
    test::TestEngine t;
    auto& recorder = t.engine().System<ReplayRecorder>();
    recorder.Start("view_Tap");
    t.Step(2);
    // The two steps before used frames 0 and 1, so the press gets frame 2. The move and the pause
    // share frame 3, the three steps after them cover frames 3 to 5, and the release falls in
    // frame 6, which makes the length 7.
    Input::PointerDown({100.25f, 200}, 0);
    t.Step();
    Input::PointerMove({150, 260}, 0);
    Input::Queue({InputEvent::Kind::Pause, 0, {}});
    t.Step(3);
    Input::PointerUp({150, 260}, 0);
    t.Step();
    const Replay recorded = recorder.Finish();
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::Parse(recorded.ToJson(), "recorded", back, error)) << error;
    EXPECT_EQ(back.scene, "view_Tap");
    EXPECT_EQ(back.length(), 7);
    ASSERT_EQ(back.events.size(), 4u);
    const int frames[] = {2, 3, 3, 6};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back.events[i].frame, frames[i]);
        EXPECT_EQ(back.events[i].event.kind, recorded.events[i].event.kind);
        // The tolerance leaves room for positions rounded to one decimal, which shifts them by at
        // most 0.05: 100.25 may come back as 100.2 or 100.3.
        EXPECT_NEAR(back.events[i].event.position.x, recorded.events[i].event.position.x, 0.06f);
    }
}

TEST(ReplayTest, BrokenFilesSayWhatAndWhere) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is searched for inside the error, so a fragment is enough. Several large
    // numbers would look valid if cut to 32 bits: 4294967297 is 2^32 + 1 and would turn into
    // version 1, 4294968376 into a width of 1080 and 4294967296 into pointer 0. 1e39 fits a double
    // but not a float, and 1e400 fits neither.
    const std::vector<Case> cases = {
        {"{", "r.json: not valid JSON"},
        {"[]", "r.json: expected an object"},
        {R"({"events": 3})", "r.json: events: expected a list"},
        {R"({"events": [{"frame": 1, "type": "tap", "x": 1, "y": 2}]})", "events[0].type: expected one of"},
        {R"({"events": [{"frame": 4, "type": "up", "x": 1, "y": 2}, {"frame": 2, "type": "down", "x": 1, "y": 2}]})",
         "events[1].frame: goes back in time"},
        {R"({"events": [{"frame": 1, "type": "down", "x": 1}]})", "events[0].y: expected a number"},
        {R"({"events": [{"frame": -1, "type": "pause"}]})", "events[0].frame: expected a whole number"},
        {R"({"screen": [0, 10], "events": []})", "screen: expected [width, height]"},
        {R"({"version": 2, "events": []})", "version: only version 1"},
        // Numbers that would wrap or overflow on the way in.
        {R"({"version": 4294967297, "events": []})", "version: only version 1"},
        {R"({"version": 18446744073709551617, "events": []})", "version: only version 1"},
        {R"({"events": [{"frame": 1, "type": "down", "x": 1, "y": 2, "pointer": 4294967296}]})",
         "events[0].pointer: expected a whole number from -1 to 63"},
        {R"({"events": [{"frame": 18446744073709551615, "type": "pause"}]})", "events[0].frame: expected a whole"},
        {R"({"screen": [4294968376, 1920], "events": []})", "screen: expected [width, height]"},
        {R"({"dpi": 1e300, "events": []})", "dpi: expected a number from 0 to 100000"},
        {R"({"dpi": 1e400, "events": []})", "r.json: dpi: number out of range: 1e400"},
        {R"({"events": [{"frame": 1, "type": "move", "x": 1e39, "y": 2}]})", "events[0].x: expected a number from"},
    };
    for (const Case& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(Replay::Parse(c.text, "r.json", r, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    }
    Replay r;
    std::string error;
    EXPECT_FALSE(Replay::Load(kFixtures / "replays/missing.json", r, error));
    EXPECT_NE(error.find("missing.json: cannot be read"), std::string::npos) << error;

    // A long scene name is refused and cut in the message; an oversized file is refused unread.
    std::string longName(100000, 'n');
    EXPECT_FALSE(Replay::Parse(R"({"scene": ")" + longName + R"(", "events": []})", "r.json", r, error));
    EXPECT_NE(error.find("r.json: scene: expected a scene name of at most 256 characters"), std::string::npos);
    EXPECT_LT(error.size(), 200u) << error;
    auto big = std::filesystem::temp_directory_path() / "tapwalk-big-replay.json";
    // The temporary stream is closed at the end of this statement, so the file exists and is no
    // longer open when the next line stretches it to one byte over the limit, 16777216 + 1.
    std::ofstream(big) << " ";
    std::filesystem::resize_file(big, Replay::MaxFileBytes + 1);
    EXPECT_FALSE(Replay::Load(big, r, error));
    // Compares the whole message, so the path, the size and the limit all have to match.
    EXPECT_EQ(error, big.string() + ": 16777217 bytes, more than a replay may hold (16777216)");
    std::filesystem::remove(big);
}

}  // namespace
}  // namespace tw
