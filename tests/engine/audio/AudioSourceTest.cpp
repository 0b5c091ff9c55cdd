/*
 * Plays AudioSource components through the Null audio device and checks what the mixer puts out.
 * The clips hold one constant level, so the last captured sample is the sum of the sounds playing,
 * each scaled by its volumes. The fixture starts the engine with a capture buffer; a test then
 * builds a source, steps frames of a sixtieth of a second and compares state, time and level.
 * Levels are read only after stepping, since the mixer has to run first. The last two tests check
 * how mixer files and scene JSON are read and which errors they give.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/reflect/ContentLoader.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

// One channel at the engine's output rate, so at pitch 1 a sample of the clip lasts one output
// frame and 0.5 seconds takes half of OutputRate samples.
AudioClipPtr Flat(const std::string& name, float seconds, float level = 0.25f) {
    return std::make_shared<const AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * AudioEngine::OutputRate), level), 1,
        AudioEngine::OutputRate);
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The engine writes into out, a member, so TearDown has to shut it down before the fixture and
    // its buffer are destroyed.
    void SetUp() override { AudioEngine::Start(AudioEngine::Device::Null).SetCapture(&out); }
    void TearDown() override { AudioEngine::Shutdown(); }

    AudioSource* MakeSource(AudioClipPtr clip, bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Speaker");
        // Activation is the moment playOnAwake is acted on, so the clip and the flag are set while
        // the object is inactive. Set after SetActive(true), they would miss that waking.
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = playOnAwake;
        go->SetActive(true);
        return s;
    }
    // The capture is interleaved stereo, so size minus 2 is the left sample of the newest frame.
    // An empty capture reads as 0.
    float Last() const { return out.empty() ? 0 : out[out.size() - 2]; }

    test::TestEngine t;
    std::vector<float> out;
};

TEST_F(AudioSourceTest, PlayOnAwakeFollowsActivation) {
    AudioSource* s = MakeSource(Flat("hum", 0.5f), true);
    EXPECT_TRUE(s->isPlaying());
    t.StepSeconds(0.25f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 0.01f);
    // 0.25 + 0.3 = 0.55 s is past the clip's 0.5 s, so the source has stopped by itself.
    t.StepSeconds(0.3f);
    EXPECT_FALSE(s->isPlaying());

    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);  // waking again plays again
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);  // and going to sleep stops it
    EXPECT_FALSE(s->isPlaying());

    LogCapture log;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
}

TEST_F(AudioSourceTest, FieldChangesReachThePlayingSound) {
    AudioSource* s = MakeSource(Flat("tone", 1));
    s->Play();
    t.Step(6);
    EXPECT_NEAR(Last(), 0.25f, 1e-5f);
    // Both fields change with no new call to Play. Pitch only alters how fast the clip is used up,
    // since its samples are constant, so the level becomes 0.25 * 0.5 = 0.125.
    s->volume = 0.5f;
    s->pitch = 2;
    t.Step(6);
    EXPECT_NEAR(Last(), 0.125f, 1e-4f);
    // 0.1 s at pitch 1 and 0.1 s at pitch 2 used 0.3 s of the clip; the other 0.7 s take 0.35 s.
    int frames = 0;
    while (s->isPlaying() && frames < 200) t.Step(), ++frames;
    // 0.35 s at 60 frames a second is 21 frames. The limit of 200 in the loop keeps a source that
    // never ends from hanging the test.
    EXPECT_EQ(frames, 21);

    s->loop = true;
    s->Play();
    // Pitch is still 2, so the 1 s clip lasts 0.5 s and this covers three passes; without loop the
    // source would have stopped.
    t.StepSeconds(1.5f);
    EXPECT_TRUE(s->isPlaying());
    // Muting silences the output but does not stop the sound, so isPlaying stays true.
    s->mute = true;
    t.Step(3);
    EXPECT_EQ(Last(), 0.0f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndShareStopAndPause) {
    // The level of 0.2 keeps the loudest sum in this test, 0.8, below full scale.
    AudioSource* s = MakeSource(Flat("loop", 2, 0.2f));
    s->loop = true;
    s->Play();
    AudioClipPtr shot = Flat("shot", 0.3f, 0.2f);
    s->PlayOneShot(shot, 1);
    t.Step(6);
    // A volume of 2 is not cut to 1: 0.2 + 0.2 + 0.4 = 0.8. Three frames later the first shot has
    // played 0.15 s and the second 0.05 s.
    s->PlayOneShot(shot, 2);
    t.Step(3);
    EXPECT_NEAR(Last(), 0.2f * 4, 1e-4f);  // the loop, the first shot and the second at twice the volume

    s->Pause();
    t.Step(3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Last(), 0.0f);
    t.StepSeconds(1);  // nothing moves while paused
    s->UnPause();
    // The first shot reaches 0.15 + 0.2 = 0.35 s, past its 0.3 s, while the second is at 0.25 s.
    // Had the paused second counted, both would be over and only the loop's 0.2 would remain.
    t.StepSeconds(0.2f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(Last(), 0.2f * 3, 1e-4f);  // the first shot has ended, the second not yet

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    t.Step(2);
    EXPECT_EQ(Last(), 0.0f);
    // Stop ends the one-shots along with the loop, so no voice is left in the engine.
    EXPECT_EQ(AudioEngine::Get().ActiveVoiceCount(), 0);

    // A one-shot alone counts as playing, and ends on its own.
    s->PlayOneShot(shot);
    EXPECT_TRUE(s->isPlaying());
    t.StepSeconds(0.35f);
    EXPECT_FALSE(s->isPlaying());

    LogCapture log;
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains("PlayOneShot was called with a null AudioClip."));
}

TEST_F(AudioSourceTest, AllSourcesOfAnObjectAreListedAndDestroyingStopsThem) {
    GameObject* go = GameObject::Create("Wheel");
    auto* a = go->AddComponent<AudioSource>();
    auto* b = go->AddComponent<AudioSource>();
    // Components come back in the order they were added, and the comparison depends on it.
    EXPECT_EQ(go->GetComponents<AudioSource>(), (std::vector<AudioSource*>{a, b}));
    a->clip = b->clip = Flat("ratchet", 1);
    a->Play();
    b->PlayOneShot(b->clip);
    // Play and PlayOneShot take one voice each, even though both sources share the same clip.
    EXPECT_EQ(AudioEngine::Get().ActiveVoiceCount(), 2);
    Object::Destroy(go);
    t.Step(2);
    EXPECT_EQ(AudioEngine::Get().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, MixerGroupsRouteAndExposedVolumesSilence) {
    // Gains are in decibels: -6.0206 dB is 10^(-6.0206 / 20) = 0.5, so Ui halves what passes
    // through it. Music has no volume of its own and plays at full level.
    auto mixer = AudioMixer::Parse(
        R"({ "groups": [ { "name": "Master" }, { "name": "Music" }, { "name": "Ui", "volume": -6.0206 } ],
                                        "exposed": { "Music Volume": "Music", "Ui Volume": "Ui" } })",
        "TestMixer", "TestMixer.json");
    AudioSource* music = MakeSource(Flat("tune", 2));
    music->outputAudioMixerGroup = mixer->FindGroup("Music");
    music->Play();
    t.Step(6);
    EXPECT_NEAR(Last(), 0.25f, 1e-5f);
    // -80 dB counts as true silence. As a plain gain it would be 0.0001 and leave 0.000025 in the
    // output, which the exact comparison with 0 would catch.
    EXPECT_TRUE(mixer->SetFloat("Music Volume", -80));
    t.Step(3);
    EXPECT_EQ(Last(), 0.0f);
    float db = 0;
    EXPECT_TRUE(mixer->GetFloat("Music Volume", db));
    EXPECT_EQ(db, -80);

    AudioSource* ui = MakeSource(Flat("click", 2));
    ui->outputAudioMixerGroup = mixer->FindGroup("Ui");
    ui->Play();
    t.Step(6);
    EXPECT_NEAR(Last(), 0.125f, 1e-4f);
    // Moving a playing source to another group takes effect by the end of the frame.
    ui->outputAudioMixerGroup = mixer->FindGroup("Music");
    // Both sources now run through the silenced Music group, so nothing is heard from either.
    t.Step(3);
    EXPECT_EQ(Last(), 0.0f);
    // Clearing gives the group back the volume from its file, here full level, so both clips add
    // up to 0.25 + 0.25 = 0.5.
    EXPECT_TRUE(mixer->ClearFloat("Music Volume"));
    t.Step(3);
    EXPECT_NEAR(Last(), 0.5f, 1e-4f);

    EXPECT_FALSE(mixer->SetFloat("Voice Volume", 0));
    // Ui names no parent in the JSON, yet it is found below Master. The search for "Master" itself
    // returns one group, without those beneath it.
    EXPECT_EQ(mixer->FindMatchingGroups("Master/Ui"),
              (std::vector<AudioMixerGroup*>{mixer->FindGroup("Ui")}));
    EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 1u);
}

TEST(AudioMixerFile, ErrorsNameTheFileAndField) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({ "groups": [] })", "m.json: groups: expected a non-empty list"},
        {R"({ "groups": [ { "name": "Master" }, { "name": "Music", "parent": "Bus" } ] })",
         "m.json: groups[1].parent: no group \"Bus\" before this one"},
        {R"({ "groups": [ { "name": "Master", "volume": "loud" } ] })",
         "m.json: groups[0].volume: expected a number"},
        {R"({ "groups": [ { "name": "Master" } ], "exposed": { "Music Volume": "Music" } })",
         "m.json: exposed.Music Volume: no group \"Music\""},
        {R"({ "groups": [ { "name": "Master" } ], "snapshots": [] })", "m.json: snapshots: unknown field"},
    };
    // Mixer errors arrive as AudioClipError, the type used for clips. A file that parses without
    // throwing is reported as a failure, and the loop goes on to the next case.
    for (const Case& c : cases) {
        try {
            AudioMixer::Parse(c.json, "m", "m.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AudioClipError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Scene files name clips, mixers and groups; bad names are content errors with file, object and field.
TEST(AudioSourceContent, ReadsClipsAndGroupsByName) {
    // The engine is opened on the default content folder because the clip and mixer names below
    // are looked up there.
    test::TestEngine t(TAPWALK_DEFAULT_CONTENT_DIR);
    AudioEngine::Start(AudioEngine::Device::Null);
    const Json good =
        Json::parse(R"({ "name": "Speaker", "components": [ { "type": "AudioSource", "clip": "ButtonUI",
        "outputAudioMixerGroup": "GameMixer/Ui", "loop": true, "playOnAwake": false } ] })");
    std::vector<std::string> errors;
    // Content problems are collected in errors instead of being thrown, which is why the list is
    // checked before the object is used.
    GameObject* go = ContentLoader::BuildTemplate(good, "speaker.json", nullptr, nullptr, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    go->FinishLoad();
    auto* s = go->GetComponent<AudioSource>();
    ASSERT_TRUE(s && s->clip);
    EXPECT_EQ(s->clip->name(), "ButtonUI");
    ASSERT_TRUE(s->outputAudioMixerGroup);
    EXPECT_EQ(s->outputAudioMixerGroup->name(), "Ui");
    EXPECT_TRUE(s->loop);
    EXPECT_FALSE(s->isPlaying());

    GameObject* copy = Instantiate(go);  // through the written form and back
    ASSERT_TRUE(copy);
    // Pointers are compared, not names: the copy must share the very same clip and group.
    EXPECT_EQ(copy->GetComponent<AudioSource>()->clip, s->clip);
    EXPECT_EQ(copy->GetComponent<AudioSource>()->outputAudioMixerGroup, s->outputAudioMixerGroup);

    struct Case {
        const char* set;
        const char* message;
    } cases[] = {
        {R"("clip": "NoSuchSound")", "speaker.json: Speaker: AudioSource.clip: no sound \"NoSuchSound\""},
        {R"("clip": 3)", "speaker.json: Speaker: AudioSource.clip: expected the name of a sound"},
        {R"("outputAudioMixerGroup": "GameMixer/Voices")",
         "outputAudioMixerGroup: mixer \"GameMixer\" has no group \"Voices\""},
        {R"("outputAudioMixerGroup": "Music")", "outputAudioMixerGroup: expected \"mixer/group\""},
        {R"("outputAudioMixerGroup": "NoMixer/Music")", "outputAudioMixerGroup: no mixer \"NoMixer\""},
    };
    for (const Case& c : cases) {
        const Json bad =
            Json::parse(std::string(R"({ "name": "Speaker", "components": [ { "type": "AudioSource", )") +
                        c.set + " } ] }");
        // The list is shared by the cases, so without this front() would still hold the message of
        // an earlier one.
        errors.clear();
        EXPECT_EQ(ContentLoader::BuildTemplate(bad, "speaker.json", nullptr, nullptr, errors), nullptr);
        ASSERT_FALSE(errors.empty()) << c.set;
        EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
    }
    // There is no fixture here to stop the audio engine, so the test does it itself.
    AudioEngine::Shutdown();
}

}  // namespace
}  // namespace tw
