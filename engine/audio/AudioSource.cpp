/*
 * Plays a clip and overlapping one-shots for a component and keeps the sounding voices in step
 * with its public fields. Enabling a source registers it with a system whose end-of-frame hook
 * drops dead handles, calls Sync on the remaining sources and then advances the audio engine.
 * Starting a voice uses the current field values, while Sync compares them with sent_, the values
 * last pushed, and sends just the differences. Disabling a source silences it but leaves it
 * registered; destroying it also removes it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {
namespace {

// Keeps the live sources in step with their fields and moves the null device on by the frame's real
// time, after all game code of the frame has run.
class AudioSystem final : public EngineSystem {
public:
    AudioSystem() {
        hook_ = Engine::Get().AddHook(Phase::EndOfFrame, 1000, [this] {
            // Dead handles must go first, since the loop below dereferences each one.
            std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
            for (const Ref<AudioSource>& s : sources_) s->Sync();
            AudioEngine::Get().Advance(Time::unscaledDeltaTime);
        });
    }
    ~AudioSystem() override {
        // The engine is going away: no source outlives it, and nothing may keep sounding.
        if (AudioEngine* audio = AudioEngine::Current()) audio->Advance(0);
    }
    // Compared through Get(): a handle against a raw pointer is ambiguous to clang in C++20.
    static auto Is(AudioSource* s) {
        return [s](const Ref<AudioSource>& r) { return r.Get() == s; };
    }
    void Add(AudioSource* s) {
        // OnDisable leaves the source in the list, so a second OnEnable would otherwise add it
        // twice and Sync would run twice a frame.
        if (std::none_of(sources_.begin(), sources_.end(), Is(s))) sources_.emplace_back(s);
    }
    void Remove(AudioSource* s) { std::erase_if(sources_, Is(s)); }

private:
    int hook_ = 0;
    std::vector<Ref<AudioSource>> sources_;
};

AudioSystem* System() {
    return Engine::HasInstance() ? &Engine::Get().System<AudioSystem>() : nullptr;
}
AudioSystem* FindSystem() {
    return Engine::HasInstance() ? Engine::Get().FindSystem<AudioSystem>() : nullptr;
}

}  // namespace

int AudioSource::Group() const {
    return outputAudioMixerGroup ? outputAudioMixerGroup->EngineGroup() : AudioEngine::MasterGroup;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    AudioEngine& engine = AudioEngine::Get();
    engine.Stop(main_);
    // Cleared before the clip check, so Play without a clip still ends the previous sound.
    // One-shots already sounding are left alone.
    main_ = {};
    paused_ = false;
    if (!clip) return;
    const int group = Group();
    main_ = engine.Play(clip, {.volume = volume, .pitch = pitch, .loop = loop, .mute = mute, .group = group});
    sent_ = {volume, pitch, loop, mute, group};
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Error("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    AudioEngine& engine = AudioEngine::Get();
    // Finished shots are dropped here as well as in Sync, so many calls within one frame do not
    // pile up dead entries.
    std::erase_if(shots_, [&](const Shot& s) { return !engine.IsActive(s.voice); });
    // A negative scale becomes 0; there is no upper limit here.
    volumeScale = std::max(0.0f, volumeScale);
    Voice v = engine.Play(std::move(oneShot),
                          {.volume = volume * volumeScale, .pitch = pitch, .mute = mute, .group = Group()});
    // The scale is kept so Sync can recompute the product: volume 0.5 with scale 0.8 plays at 0.4,
    // and raising volume to 1 later gives 0.8.
    if (v) shots_.push_back({v, volumeScale});
}

void AudioSource::StopVoices() {
    AudioEngine* audio = AudioEngine::Current();
    if (!audio) return;  // nothing can be playing
    AudioEngine& engine = *audio;
    engine.Stop(main_);
    for (const Shot& s : shots_) engine.Stop(s.voice);
    main_ = {};
    shots_.clear();
    paused_ = false;
}

void AudioSource::Stop() {
    StopVoices();
}

void AudioSource::Pause() {
    AudioEngine& engine = AudioEngine::Get();
    engine.Pause(main_);
    for (const Shot& s : shots_) engine.Pause(s.voice);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    AudioEngine& engine = AudioEngine::Get();
    engine.Resume(main_);
    for (const Shot& s : shots_) engine.Resume(s.voice);
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    const AudioEngine& engine = AudioEngine::Get();
    if (engine.IsPlaying(main_)) return true;
    return std::any_of(shots_.begin(), shots_.end(),
                       [&](const Shot& s) { return engine.IsPlaying(s.voice); });
}

float AudioSource::time() const {
    return AudioEngine::Get().Time(main_);
}

void AudioSource::Sync() {
    AudioEngine& engine = AudioEngine::Get();
    std::erase_if(shots_, [&](const Shot& s) { return !engine.IsActive(s.voice); });
    if (!engine.IsActive(main_)) main_ = {};
    // With nothing playing, sent_ keeps its old values. That does no harm: Play records its own,
    // and after a first one-shot the next Sync just resends whatever differs.
    if (!main_ && shots_.empty()) return;
    // Looked up each frame because both the assigned mixer group and the engine bus behind it can
    // change while a voice plays.
    const int group = Group();
    if (volume != sent_.volume) {
        engine.SetVolume(main_, volume);
        for (const Shot& s : shots_) engine.SetVolume(s.voice, volume * s.scale);
    }
    if (pitch != sent_.pitch) {
        engine.SetPitch(main_, pitch);
        for (const Shot& s : shots_) engine.SetPitch(s.voice, pitch);
    }
    // One-shots are left out on purpose: PlayOneShot starts them without the loop flag, and they
    // play through once.
    if (loop != sent_.loop) engine.SetLoop(main_, loop);
    if (mute != sent_.mute) {
        engine.SetMute(main_, mute);
        for (const Shot& s : shots_) engine.SetMute(s.voice, mute);
    }
    if (group != sent_.group) {
        engine.SetGroup(main_, group);
        for (const Shot& s : shots_) engine.SetGroup(s.voice, group);
    }
    sent_ = {volume, pitch, loop, mute, group};
}

void AudioSource::OnEnable() {
    if (AudioSystem* s = System()) s->Add(this);
    // Runs on every enable, not just the first, so switching a source off and on restarts its clip
    // from the beginning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    StopVoices();
}

void AudioSource::OnDestroy() {
    StopVoices();
    if (AudioSystem* s = FindSystem()) s->Remove(this);
}

void AudioSource::Reflect(TypeInfo<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause);
}

REGISTER_COMPONENT(AudioSource);

}  // namespace tw
