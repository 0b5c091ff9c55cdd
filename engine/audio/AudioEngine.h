#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerCore.h"

namespace tw {

class AudioDevice;
class NullAudioDevice;
class StreamFeeder;
struct StreamRing;

// One sound started on the mixer. An empty handle does nothing; a handle outlives its sound safely
// (every query on an ended sound reads as stopped).
struct Voice {
    uint16_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const Voice&) const = default;
};

struct VoiceSettings {
    float volume = 1;  // linear, 0…1 for a source (one-shot scales may go higher)
    float pitch = 1;   // playback rate: 2 is an octave up and half as long
    bool loop = false;
    bool mute = false;    // keeps playing, silently
    bool paused = false;  // starts held at the beginning
    int group = 0;        // output group; 0 is the master group
};

// The software mixer, used from the main thread. Commands travel to the audio thread through a
// lock-free ring; what the audio thread knows about each voice comes back through atomics, so nothing
// here waits for the device. Output is stereo float at 44100 Hz.
class AudioEngine {
public:
    enum class Device { Null, Sdl };
    static constexpr int OutputRate = 44100;
    static constexpr int MasterGroup = 0;
    static constexpr float MinDecibels = -80;  // silence
    static constexpr float MaxDecibels = 20;

    // The SDL device falls back to the null device, with one log line, when it cannot open.
    explicit AudioEngine(Device device = Device::Null);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The engine-wide mixer the components play through. Created on first use with the null device;
    // Start replaces it (the windowed app starts the SDL device), Shutdown closes it.
    static AudioEngine& Get();
    static AudioEngine& Start(Device device);
    static void Shutdown();
    static AudioEngine* Current();  // the engine-wide mixer if one exists, without making one

    // Unique for each engine made in this run, so assets can tell when they must set up again.
    uint64_t Serial() const { return serial_; }
    bool UsesNullDevice() const;
    const char* DeviceName() const;

    // Once per frame, with unscaled seconds. On the null device this is what moves playback forward.
    void Advance(double seconds);

    Voice Play(AudioClipPtr clip, const VoiceSettings& settings = {});
    void Stop(Voice voice);
    void Pause(Voice voice);
    void Resume(Voice voice);
    void SetVolume(Voice voice, float volume);
    void SetPitch(Voice voice, float pitch);  // clamped to 0…3
    void SetLoop(Voice voice, bool loop);
    void SetMute(Voice voice, bool mute);
    void SetGroup(Voice voice, int group);

    bool IsPlaying(Voice voice) const;  // started, not paused, not stopped, not yet at its end
    bool IsPaused(Voice voice) const;
    bool IsActive(Voice voice) const;  // playing or paused
    float Time(Voice voice) const;     // seconds into the clip, as far as the audio thread got
    int ActiveVoiceCount() const;

    // Output groups. Each has a volume in decibels; a group's gain is its own times its parents'.
    int AddGroup(const std::string& name, int parent = MasterGroup);  // -1 when full or the name is taken
    int FindGroup(std::string_view name) const;                       // -1 when unknown
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    const std::string& GroupName(int group) const { return groups_.at(group).name; }
    void SetGroupVolume(int group, float decibels);  // clamped to MinDecibels…MaxDecibels
    float GroupVolume(int group) const;
    float GroupGain(int group) const;  // linear, parents included

    // Exposed parameters name a group's volume, so settings can change it by name.
    bool ExposeParameter(const std::string& name, int group);
    bool SetFloat(std::string_view name, float decibels);         // false for an unknown name
    bool GetFloat(std::string_view name, float& decibels) const;  // false for an unknown name

    // Silences the whole output without touching any voice.
    void SetMasterMute(bool mute);
    bool MasterMute() const { return masterMute_; }

    // Null device only: append every rendered stereo frame to `capture` (nullptr stops). For tests.
    // Without a capture nothing is mixed: a clip not yet rendered plays silently, without waiting.
    void SetCapture(std::vector<float>* capture);

    static float DecibelsToGain(float decibels);  // MinDecibels and below give exactly 0
    static float GainToDecibels(float gain);      // 0 gives MinDecibels

private:
    struct Slot {
        uint32_t generation = 0;
        AudioClipPtr clip;  // kept alive until the audio thread lets go of it
        std::shared_ptr<StreamRing> stream;  // a streamed clip's ring, kept alive the same way
        bool stopped = false;
        bool paused = false;
        // A voice whose clip is still being rendered: its start and every later command wait here.
        std::vector<mixer::Command> waiting;
    };
    struct Group {
        std::string name;
        int parent = -1;
        float decibels = 0;
        float sentGain = 1;
    };

    Slot* Live(Voice voice);
    const Slot* Live(Voice voice) const;
    void Send(const mixer::Command& command);
    void SendToVoice(const mixer::Command& command);
    void StartReadyVoices();
    void FlushBacklog();
    void Reclaim();
    void Free(Slot& slot);
    StreamFeeder& Feeder();
    void SendGroupGains();

    std::unique_ptr<mixer::MixerCore> core_;
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<StreamFeeder> feeder_;  // made when the first streamed clip plays
    NullAudioDevice* null_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<mixer::Command> backlog_;
    std::vector<Group> groups_;
    std::map<std::string, int, std::less<>> parameters_;
    uint64_t serial_ = 0;
    uint32_t nextGeneration_ = 1;
    bool masterMute_ = false;
    bool warnedFull_ = false;
};

}  // namespace tw
