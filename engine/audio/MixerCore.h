#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/CommandRing.h"

namespace tw {

struct StreamRing;

// The audio-thread half of the mixer: voices, group gains and the render loop. Only AudioEngine talks
// to it: commands in through the ring, voice state out through the atomics of each report.
namespace mixer {

inline constexpr int kMaxVoices = 128;
inline constexpr int kMaxGroups = 32;
inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;
inline constexpr float kPcmScale = 1.0f / 32768.0f;  // 16-bit sample to -1…1

enum class Op : uint8_t {
    Start,
    Stop,
    Pause,
    Resume,
    Volume,
    Pitch,
    Loop,
    Mute,
    Group,
    GroupGain,
    MasterGain
};

struct Command {
    Op op = Op::Stop;
    uint16_t slot = 0;
    uint32_t generation = 0;
    float value = 0;  // volume, pitch, gain or 0/1 for flags
    // Start only:
    const int16_t* samples = nullptr;  // interleaved 16-bit PCM; null plays silently
    StreamRing* stream = nullptr;  // instead of samples: a ring filled as the voice plays
    uint32_t frames = 0;
    uint8_t channels = 1;
    bool loop = false;
    bool paused = false;
    bool mute = false;
    uint16_t group = 0;
    float rateRatio = 1;  // clip rate / output rate
    float volume = 1;
    float pitch = 1;
};

// What the audio thread tells the main thread about one voice slot.
struct VoiceReport {
    std::atomic<uint32_t> endedGeneration{0};  // set once the voice no longer touches its clip
    std::atomic<uint32_t> positionGeneration{0};
    std::atomic<uint64_t> position{0};  // whole clip frames played, for positionGeneration
};

class MixerCore {
public:
    MixerCore();

    // Audio thread: apply pending commands, then mix `frames` stereo frames into `out` (overwritten).
    // With `out` null the voices only move on, as they would while being heard.
    void Render(float* out, int frames);

    CommandRing<Command, 8192>& Commands() { return commands_; }
    const VoiceReport& Report(int slot) const { return reports_[slot]; }

private:
    struct Voice {
        bool active = false;
        uint32_t generation = 0;
        const int16_t* samples = nullptr;
        StreamRing* stream = nullptr;
        uint32_t frames = 0;
        int channels = 1;
        double position = 0;  // in clip frames; a stream's counts on from its start, loops included
        float rateRatio = 1;
        float pitch = 1;
        float volume = 1;
        bool loop = false, paused = false, mute = false, stopping = false;
        int group = 0;
        float gain = 0;  // current gain, ramps toward the target to avoid clicks
    };

    void Apply(const Command& c);
    void End(int slot);
    void MixVoice(int slot, float* out, int frames);
    float TargetGain(const Voice& v) const;

    CommandRing<Command, 8192> commands_;
    std::array<Voice, kMaxVoices> voices_{};
    std::array<VoiceReport, kMaxVoices> reports_{};
    std::array<float, kMaxGroups> groupGain_{};
    float masterGain_ = 1;
};

}  // namespace mixer
}  // namespace tw
