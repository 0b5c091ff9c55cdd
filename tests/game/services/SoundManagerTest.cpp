/*
 * Checks how the sound switch, the music switch and video-capture mode set the mixer's volumes and
 * decide which source plays, then missing clips, muting, music pitch and the single manager. The
 * tests share the manager from SoundManager::Instance() and the static save data, which goes back
 * to its defaults before each test. The switches are plain fields, so SettingSoundChanged() must
 * run after they are written to carry them into the mixer.
 */
#include "game/services/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/UiManager.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The save data is static and outlives a test, so switches set in one test would otherwise
        // reach the next.
        SaveLoadData::Data = SaveLoadData();
        sound = SoundManager::Instance();  // made from the game's template
        ASSERT_NE(sound, nullptr);
    }
    float Volume(std::string_view parameter) {
        // No case expects 1 dB, so a parameter the mixer lacks cannot pass as a volume of 0.
        float db = 1;
        EXPECT_TRUE(sound->audioMixerManager->GetFloat(parameter, db));
        return db;
    }
    test::TestEngine t{TAPWALK_DEFAULT_CONTENT_DIR};
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, SwitchesDriveTheMixerAndWhatPlays) {
    struct Case {
        bool soundOn, musicOn, videoMode;
        float effects, music, ui;
        bool effectPlays, musicPlays;
    };
    // In normal play the sound switch sets all three volumes together. In capture mode it sets
    // only the effects, the music switch sets the music, and the interface stays at 0 dB.
    const Case cases[] = {
        {true, true, false, 0, 0, 0, true, true},
        {true, false, false, 0, 0, 0, true, true},      // the music switch does nothing in normal play
        {false, true, false, -80, -80, -80, false, false},
        {true, false, true, 0, -80, 0, true, false},    // video-capture: it silences only the music
        {false, true, true, -80, 0, -80, false, true},
    };
    GameObject* uiObject = GameObject::Create("UiManager");
    auto* ui = uiObject->AddComponent<UiManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.soundOn << c.musicOn << c.videoMode);
        ui->ModeQuayVideo = c.videoMode;
        SaveLoadData::Data.IsSoundOn = c.soundOn;
        SaveLoadData::Data.IsMusicOn = c.musicOn;
        // Both sources are stopped first, or a clip still playing from the previous case would
        // answer for this one.
        sound->StopMusic();
        sound->soundAudioSource->Stop();
        sound->SettingSoundChanged();
        EXPECT_FLOAT_EQ(Volume(GameConfig::SETTING_SOUND_EFFECT_VOLUME), c.effects);
        EXPECT_FLOAT_EQ(Volume(GameConfig::SETTING_MUSIC_VOLUME), c.music);
        EXPECT_FLOAT_EQ(Volume(GameConfig::SETTING_UI_VOLUME), c.ui);
        sound->PlaySound(sound->thud, 1, false);
        EXPECT_EQ(sound->soundAudioSource->isPlaying(), c.effectPlays);
        sound->StopMusic();
        sound->PlayMusic(sound->GameMusic);
        EXPECT_EQ(sound->musicAudioSource->isPlaying(), c.musicPlays);
    }
}

TEST_F(SoundManagerTest, MissingClipsLogAndStopAllMutesEffectsUntilUnmuted) {
    LogCapture log;
    sound->PlaySound(nullptr);
    sound->PlaySound(nullptr);
    EXPECT_EQ(log.Count("sound not found in sound data"), 2);
    sound->PlayMusic(nullptr);
    EXPECT_TRUE(log.Contains("AudioClip is null, CANNOT PLAY"));

    sound->StopAll();
    EXPECT_FLOAT_EQ(Volume(GameConfig::SETTING_SOUND_EFFECT_VOLUME), -80);
    sound->UnmuteSound();
    EXPECT_FLOAT_EQ(Volume(GameConfig::SETTING_SOUND_EFFECT_VOLUME), 0);
}

TEST_F(SoundManagerTest, MusicPitchAndOneManager) {
    sound->PlayMusic(sound->HomeMusic);
    sound->PitchMusic(1.2f);
    EXPECT_FLOAT_EQ(sound->musicAudioSource->pitch, 1.2f);
    // A second copy (a reloaded main scene brings one) destroys itself.
    Ref<GameObject> second(Instantiate(Prefab{"SoundManager"}));
    // The copy is removed as the frame runs, and the Ref then tests false.
    t.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(SoundManager::Instance(), sound);
}

}  // namespace
}  // namespace tw
