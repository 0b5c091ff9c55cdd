#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

namespace tw {

// The one place the game plays audio through: three channels (effects, music, interface) on the
// children "sound", "music" and "ui", routed through the mixer's exposed volumes, and the catalogue
// of named clips. Kept across scene changes; a second copy destroys itself.
class SoundManager : public Behaviour {
public:
    // The live manager; made from the "SoundManager" template when there is none.
    static SoundManager* Instance();
    static inline SoundManager* instance = nullptr;

    // The clip catalogue: a sound is named by its field throughout the game.
    AudioClipPtr arrow_door;
    AudioClipPtr arrow_straw;
    AudioClipPtr Ball_Throw;
    AudioClipPtr balloon_splash;
    AudioClipPtr Ballvsstone;
    AudioClipPtr Beeflythrow;
    AudioClipPtr Beehit;
    AudioClipPtr bite_turtle;
    AudioClipPtr box_drop;
    AudioClipPtr BoxDropped;
    AudioClipPtr Boxing_thanos;
    AudioClipPtr Bpull;
    AudioClipPtr Button_red_on_Off;
    AudioClipPtr ButtonroundOnoff;
    AudioClipPtr ButtonUI;
    AudioClipPtr Creatbubble;
    AudioClipPtr Ding;
    AudioClipPtr Domino_hit;
    AudioClipPtr Electric_Shock;
    AudioClipPtr fan_blow_ghep;
    AudioClipPtr fire_loop;
    AudioClipPtr Fire_Start;
    AudioClipPtr GameOver;
    AudioClipPtr jumpandland1;
    AudioClipPtr jumpandland2;
    AudioClipPtr jumpandland3;
    AudioClipPtr jumpandland4;
    AudioClipPtr jumpandland5;
    AudioClipPtr khop;
    AudioClipPtr lava_flow_sound;
    AudioClipPtr lava_hit_water;
    AudioClipPtr lavaair;
    AudioClipPtr lavaappear;
    AudioClipPtr lavadrop;
    AudioClipPtr lavaonwater2;
    AudioClipPtr level_pass_1;
    AudioClipPtr locked;
    AudioClipPtr money_drop;
    AudioClipPtr Openbox_coins;
    AudioClipPtr rock;
    AudioClipPtr rock2;
    AudioClipPtr Rotate_Wheel;
    AudioClipPtr score;
    AudioClipPtr Slide_bar_1;
    AudioClipPtr SpiderDeath;
    AudioClipPtr Spring_active;
    AudioClipPtr Start_2;
    AudioClipPtr start;
    AudioClipPtr Stone_Moving;
    AudioClipPtr stone_put;
    AudioClipPtr Stone_StartMoving;
    AudioClipPtr Teleporting_Tube;
    AudioClipPtr thud;
    AudioClipPtr touch_Voluang;
    AudioClipPtr Tur_death1;
    AudioClipPtr Tur_death2;
    AudioClipPtr Tur_death3;
    AudioClipPtr Tur_win1;
    AudioClipPtr Tur_win2;
    AudioClipPtr Tur_win3;
    AudioClipPtr turtleFire;
    AudioClipPtr Water1;
    AudioClipPtr water5;
    AudioClipPtr WaterSplash;
    AudioClipPtr HomeMusic;
    AudioClipPtr GameMusic;
    AudioClipPtr pump_1;
    AudioClipPtr pump_2;
    AudioClipPtr pump_3;
    AudioClipPtr pump_4;
    AudioClipPtr Mouse_Idle;
    AudioClipPtr ElectricOff;
    AudioClipPtr BirdWoodpecker;
    AudioClipPtr WoodpeckerChirpLoo;
    AudioClipPtr SFX_reaveal_construction;
    AudioClipPtr SFX_Key_portal;

    AudioMixer* audioMixerManager = nullptr;
    Ref<GameObject> sound, music, ui;
    Ref<AudioSource> soundAudioSource, musicAudioSource, uiAudioSource;

    // Plays a catalogue clip once: on the interface channel when uiSource, else on the effects channel.
    void PlaySound(const AudioClipPtr& clip, float volume = 1, bool uiSource = false);
    void PlayOneShot(const AudioClipPtr& clip, float volume, bool uiSource);
    void PlayMusic(const AudioClipPtr& clip);
    void StopMusic();
    void PitchMusic(float pitch);
    void MuteSound();
    void UnmuteSound();
    void StopAll();
    // Re-applies the sound and music switches of the save record to the mixer.
    void SettingSoundChanged();
    // Music plays when sound is on, or, in the video-capture mode, when music is on.
    static bool MusicAllowed();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<SoundManager>& t);

private:
    void SetVolume(std::string_view parameter, bool on);
};

}  // namespace tw
