#pragma once
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFields.h"
#include "engine/core/Behaviour.h"

namespace tw {

template <class T>
class TypeInfo;

// A sound emitter on an object: one clip played with Play (restarting it) plus any number of
// overlapping one-shots. The fields can be changed at any time; playing sounds follow by the end of
// the frame. Sounds stop when the source is disabled, its object deactivated or destroyed.
class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    float volume = 1;  // 0…1
    float pitch = 1;   // playback rate, 0…3: 1.2 plays 20% faster and higher
    bool loop = false;
    bool mute = false;        // keeps playing, silently
    bool playOnAwake = true;  // play `clip` whenever the source becomes active and enabled
    AudioMixerGroup* outputAudioMixerGroup = nullptr;  // null: straight to the master output

    void Play();
    void Stop();   // the clip and every one-shot
    void Pause();  // the clip and every one-shot, keeping their places
    void UnPause();
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);

    bool isPlaying() const;  // the clip or a one-shot is sounding (paused sounds are not)
    float time() const;      // seconds into the clip

    // Pushes changed fields to the playing sounds; the audio system calls it once a frame.
    void Sync();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeInfo<AudioSource>& t);

private:
    struct Shot {
        Voice voice;
        float scale;
    };
    struct Sent {
        float volume = -1, pitch = -1;
        bool loop = false, mute = false;
        int group = -1;
    };
    int Group() const;
    void StopVoices();

    Voice main_;
    std::vector<Shot> shots_;
    Sent sent_;
    bool paused_ = false;
};

}  // namespace tw
