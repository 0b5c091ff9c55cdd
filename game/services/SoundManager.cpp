/*
 * Plays effect and interface clips as one-shots and music on a source of its own, under the
 * switches of the save record. Instance creates the manager on demand, Awake registers it and
 * finds its three sources, and Start applies the switches. Silence is kept in two places:
 * PlayOneShot and PlayMusic refuse to start a clip while the switch is off, and the mixer volumes
 * quiet what is already playing. Code that changes a switch therefore has to call
 * SettingSoundChanged for running audio to follow.
 */
#include "game/services/SoundManager.h"

#include "engine/audio/AudioFields.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/UiManager.h"

namespace tw {

SoundManager* SoundManager::Instance() {
    // This relies on Awake running inside Instantiate. If the template can't be made, instance
    // stays null and the caller receives null.
    if (!instance) Instantiate(Prefab{"SoundManager"});  // its Awake sets instance
    return instance;
}

void SoundManager::Awake() {
    // A duplicate leaves before it touches instance or looks for sources, so the first manager
    // stays in charge.
    if (instance && instance != this) {
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::Get().DontDestroyOnLoad(gameObject());
    // Finds a channel by the name of its child object, so renaming a child in the template breaks
    // the lookup. A missing child or a child without an AudioSource gives null.
    auto sourceOn = [this](const char* child) -> AudioSource* {
        Transform* t = transform()->Find(child);
        return t ? t->gameObject()->GetComponent<AudioSource>() : nullptr;
    };
    musicAudioSource = sourceOn("music");
    soundAudioSource = sourceOn("sound");
    uiAudioSource = sourceOn("ui");
    // The manager stays in use after this error: the methods check their source before using it,
    // so only the missing channel is silent.
    if (!musicAudioSource || !soundAudioSource || !uiAudioSource)
        Log::Error("SoundManager: the children music, sound and ui each need an AudioSource");
}

void SoundManager::Start() { SettingSoundChanged(); }

void SoundManager::OnDestroy() {
    // A duplicate being destroyed also comes here, and the comparison keeps it from clearing the
    // pointer to the live manager.
    if (instance == this) instance = nullptr;
}

bool SoundManager::MusicAllowed() {
    // Without a UiManager the mode counts as off, and the sound switch decides. IsMusicOn matters
    // only while the mode is on.
    const bool videoMode = UiManager::Instance && UiManager::Instance->ModeQuayVideo;
    return videoMode ? SaveLoadData::Data.IsMusicOn : SaveLoadData::Data.IsSoundOn;
}

// Adds to PlayOneShot a check for a null clip, such as a catalogue field that was not filled: it
// is logged and nothing plays.
void SoundManager::PlaySound(const AudioClipPtr& clip, float volume, bool uiSource) {
    if (!clip) {
        Log::Error("sound not found in sound data");
        return;
    }
    PlayOneShot(clip, volume, uiSource);
}

void SoundManager::PlayOneShot(const AudioClipPtr& clip, float volume, bool uiSource) {
    // The one switch covers both channels, so interface clips stop together with the effects.
    if (!SaveLoadData::Data.IsSoundOn) return;
    AudioSource* source = uiSource ? uiAudioSource.Get() : soundAudioSource.Get();
    if (!source) return;
    // The volume belongs to the shared source and not to the single clip. After a call with 0.5
    // the source stays at 0.5 until the next call on that channel writes its own value.
    source->volume = volume;
    source->PlayOneShot(clip);
}

void SoundManager::PlayMusic(const AudioClipPtr& clip) {
    if (!clip) {
        Log::Error("SDS: AudioClip is null, CANNOT PLAY");
        return;
    }
    // A refused request is not remembered: the clip isn't assigned, so when music is allowed again
    // the source still holds its earlier clip.
    if (!MusicAllowed() || !musicAudioSource) return;
    // There is no test for the clip already being in place, so asking for the current music again
    // stops it and starts it anew.
    musicAudioSource->Stop();
    musicAudioSource->clip = clip;
    musicAudioSource->Play();
}

void SoundManager::StopMusic() {
    if (musicAudioSource) musicAudioSource->Stop();
}

// The pitch stays on the source through StopMusic and PlayMusic, so whoever changes it has to set
// it back.
void SoundManager::PitchMusic(float pitch) {
    if (musicAudioSource) musicAudioSource->pitch = pitch;
}

void SoundManager::SetVolume(std::string_view parameter, bool on) {
    // Mixer volumes are in decibels: 0 leaves the channel at its own level, and -80 cuts the
    // amplitude to a ten-thousandth, which can't be heard. With no mixer set this does nothing,
    // and only the checks made before playing remain.
    if (audioMixerManager) audioMixerManager->SetFloat(parameter, on ? 0.0f : -80.0f);
}

void SoundManager::MuteSound() { SetVolume(GameConfig::SETTING_SOUND_EFFECT_VOLUME, false); }

void SoundManager::UnmuteSound() {
    // Returns to the saved switch and not simply to full volume, so a player who turned sound off
    // hears nothing after a mute and unmute.
    SetVolume(GameConfig::SETTING_SOUND_EFFECT_VOLUME, SaveLoadData::Data.IsSoundOn);
}

// Acts on the effects channel alone; music and interface sounds go on. The channel stays muted
// afterwards, so later effects start but are not heard until UnmuteSound or SettingSoundChanged
// raises the volume again.
void SoundManager::StopAll() {
    if (soundAudioSource) soundAudioSource->Stop();
    MuteSound();
}

void SoundManager::SettingSoundChanged() {
    // The music source is started even when music is off, and the volume set below keeps it
    // silent. Turning the switch on later then only has to raise the volume. Music ended by
    // StopMusic also starts again here.
    if (musicAudioSource && !musicAudioSource->isPlaying()) musicAudioSource->Play();
    SetVolume(GameConfig::SETTING_SOUND_EFFECT_VOLUME, SaveLoadData::Data.IsSoundOn);
    // Music has its own rule, so it can differ from the other two. With IsSoundOn false and
    // IsMusicOn true, all three volumes go to -80 in normal play, while in the video mode music
    // gets 0 and the others -80.
    SetVolume(GameConfig::SETTING_MUSIC_VOLUME, MusicAllowed());
    SetVolume(GameConfig::SETTING_UI_VOLUME, SaveLoadData::Data.IsSoundOn);
}

// A new clip needs both its field in the class and an entry here under the name it is to be found
// by. The entries sound, music and ui are not what Awake uses; it finds the sources by child name.
void SoundManager::Reflect(TypeInfo<SoundManager>& t) {
    t.Field("arrow_door", &SoundManager::arrow_door)
        .Field("arrow_straw", &SoundManager::arrow_straw)
        .Field("Ball_Throw", &SoundManager::Ball_Throw)
        .Field("balloon_splash", &SoundManager::balloon_splash)
        .Field("Ballvsstone", &SoundManager::Ballvsstone)
        .Field("Beeflythrow", &SoundManager::Beeflythrow)
        .Field("Beehit", &SoundManager::Beehit)
        .Field("bite_turtle", &SoundManager::bite_turtle)
        .Field("box_drop", &SoundManager::box_drop)
        .Field("BoxDropped", &SoundManager::BoxDropped)
        .Field("Boxing_thanos", &SoundManager::Boxing_thanos)
        .Field("Bpull", &SoundManager::Bpull)
        .Field("Button_red_on_Off", &SoundManager::Button_red_on_Off)
        .Field("ButtonroundOnoff", &SoundManager::ButtonroundOnoff)
        .Field("ButtonUI", &SoundManager::ButtonUI)
        .Field("Creatbubble", &SoundManager::Creatbubble)
        .Field("Ding", &SoundManager::Ding)
        .Field("Domino_hit", &SoundManager::Domino_hit)
        .Field("Electric_Shock", &SoundManager::Electric_Shock)
        .Field("fan_blow_ghep", &SoundManager::fan_blow_ghep)
        .Field("fire_loop", &SoundManager::fire_loop)
        .Field("Fire_Start", &SoundManager::Fire_Start)
        .Field("GameOver", &SoundManager::GameOver)
        .Field("jumpandland1", &SoundManager::jumpandland1)
        .Field("jumpandland2", &SoundManager::jumpandland2)
        .Field("jumpandland3", &SoundManager::jumpandland3)
        .Field("jumpandland4", &SoundManager::jumpandland4)
        .Field("jumpandland5", &SoundManager::jumpandland5)
        .Field("khop", &SoundManager::khop)
        .Field("lava_flow_sound", &SoundManager::lava_flow_sound)
        .Field("lava_hit_water", &SoundManager::lava_hit_water)
        .Field("lavaair", &SoundManager::lavaair)
        .Field("lavaappear", &SoundManager::lavaappear)
        .Field("lavadrop", &SoundManager::lavadrop)
        .Field("lavaonwater2", &SoundManager::lavaonwater2)
        .Field("level_pass_1", &SoundManager::level_pass_1)
        .Field("locked", &SoundManager::locked)
        .Field("money_drop", &SoundManager::money_drop)
        .Field("Openbox_coins", &SoundManager::Openbox_coins)
        .Field("rock", &SoundManager::rock)
        .Field("rock2", &SoundManager::rock2)
        .Field("Rotate_Wheel", &SoundManager::Rotate_Wheel)
        .Field("score", &SoundManager::score)
        .Field("Slide_bar_1", &SoundManager::Slide_bar_1)
        .Field("SpiderDeath", &SoundManager::SpiderDeath)
        .Field("Spring_active", &SoundManager::Spring_active)
        .Field("Start_2", &SoundManager::Start_2)
        .Field("start", &SoundManager::start)
        .Field("Stone_Moving", &SoundManager::Stone_Moving)
        .Field("stone_put", &SoundManager::stone_put)
        .Field("Stone_StartMoving", &SoundManager::Stone_StartMoving)
        .Field("Teleporting_Tube", &SoundManager::Teleporting_Tube)
        .Field("thud", &SoundManager::thud)
        .Field("touch_Voluang", &SoundManager::touch_Voluang)
        .Field("Tur_death1", &SoundManager::Tur_death1)
        .Field("Tur_death2", &SoundManager::Tur_death2)
        .Field("Tur_death3", &SoundManager::Tur_death3)
        .Field("Tur_win1", &SoundManager::Tur_win1)
        .Field("Tur_win2", &SoundManager::Tur_win2)
        .Field("Tur_win3", &SoundManager::Tur_win3)
        .Field("turtleFire", &SoundManager::turtleFire)
        .Field("Water1", &SoundManager::Water1)
        .Field("water5", &SoundManager::water5)
        .Field("WaterSplash", &SoundManager::WaterSplash)
        .Field("HomeMusic", &SoundManager::HomeMusic)
        .Field("GameMusic", &SoundManager::GameMusic)
        .Field("pump_1", &SoundManager::pump_1)
        .Field("pump_2", &SoundManager::pump_2)
        .Field("pump_3", &SoundManager::pump_3)
        .Field("pump_4", &SoundManager::pump_4)
        .Field("Mouse_Idle", &SoundManager::Mouse_Idle)
        .Field("ElectricOff", &SoundManager::ElectricOff)
        .Field("BirdWoodpecker", &SoundManager::BirdWoodpecker)
        .Field("WoodpeckerChirpLoo", &SoundManager::WoodpeckerChirpLoo)
        .Field("SFX_reaveal_construction", &SoundManager::SFX_reaveal_construction)
        .Field("SFX_Key_portal", &SoundManager::SFX_Key_portal)
        .Field("audioMixerManager", &SoundManager::audioMixerManager)
        .Field("sound", &SoundManager::sound)
        .Field("music", &SoundManager::music)
        .Field("ui", &SoundManager::ui)
        .Op("StopMusic", &SoundManager::StopMusic)
        .Op("PitchMusic", &SoundManager::PitchMusic)
        .Op("MuteSound", &SoundManager::MuteSound)
        .Op("UnmuteSound", &SoundManager::UnmuteSound)
        .Op("StopAll", &SoundManager::StopAll)
        .Op("SettingSoundChanged", &SoundManager::SettingSoundChanged);
}

REGISTER_COMPONENT(SoundManager);

}  // namespace tw
