/*
 * Turns queued commands into mixed stereo float audio on the audio thread. Render drains the
 * command ring first, then adds each active voice to the buffer and soft-limits the sum. A
 * generation number ties commands and reports to one use of a slot: Start stamps it, later voice
 * commands carrying another number are dropped, and End publishes it once the clip is no longer
 * read. Pause, mute and stop all work by making TargetGain zero and letting MixVoice ramp down to
 * it.
 */
#include "engine/audio/MixerCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/StreamFeeder.h"

namespace tw::mixer {
namespace {
// Gain changes, stops and pauses fade over 5 ms so they never click.
constexpr float kRampStep = 1.0f / (0.005f * kOutputRate);

// Transparent below 0.9, then bends smoothly toward full scale so that piled-up one-shots never wrap.
inline float SoftLimit(float x) {
    const float a = std::fabs(x);
    if (a <= 0.9f) return x;
    // The curve meets the straight part at 0.9 with the same slope, so there is no kink, and it
    // levels off at 1. An input of 1.0 gives 0.9 + 0.1 * tanh(1), about 0.976.
    const float bent = 0.9f + 0.1f * std::tanh((a - 0.9f) / 0.1f);
    return x < 0 ? -bent : bent;
}
}  // namespace

MixerCore::MixerCore() {
    // The array starts zeroed, which would silence every group until its first GroupGain command.
    groupGain_.fill(1.0f);
}

float MixerCore::TargetGain(const Voice& v) const {
    if (v.paused || v.mute || v.stopping) return 0;
    return v.volume * groupGain_[v.group] * masterGain_;
}

void MixerCore::End(int slot) {
    Voice& v = voices_[slot];
    v.active = false;
    v.samples = nullptr;
    v.stream = nullptr;
    // Stored last with release order, so a reader that acquires this generation also sees that the
    // voice has let go of its samples.
    reports_[slot].endedGeneration.store(v.generation, std::memory_order_release);
}

void MixerCore::Apply(const Command& c) {
    if (c.op == Op::GroupGain) {
        // For this command the slot field holds a group index, not a voice.
        if (c.slot < kMaxGroups) groupGain_[c.slot] = c.value;
        return;
    }
    if (c.op == Op::MasterGain) {
        masterGain_ = c.value;
        return;
    }
    if (c.slot >= kMaxVoices) return;
    Voice& v = voices_[c.slot];
    if (c.op == Op::Start) {
        v = Voice{};
        v.active = true;
        v.generation = c.generation;
        v.samples = c.samples;
        v.stream = c.stream;
        v.frames = c.frames;
        v.channels = c.channels;
        v.rateRatio = c.rateRatio;
        v.pitch = c.pitch;
        v.volume = c.volume;
        v.loop = c.loop;
        v.paused = c.paused;
        v.mute = c.mute;
        v.group = c.group < kMaxGroups ? c.group : 0;
        // Starts at the target instead of ramping, which keeps a sound's attack intact. A voice
        // started paused or muted begins at 0 and fades in later.
        v.gain = TargetGain(v);
        reports_[c.slot].position.store(0, std::memory_order_relaxed);
        reports_[c.slot].positionGeneration.store(c.generation, std::memory_order_release);
        // An empty clip ends at once, which also keeps zero out of the fmod and modulo by length
        // further on.
        if (v.frames == 0) End(c.slot);
        return;
    }
    if (!v.active || v.generation != c.generation) return;  // already over: a late command
    switch (c.op) {
        case Op::Stop:
            v.stopping = true;
            if (v.gain == 0) End(c.slot);
            break;
        case Op::Pause:
            v.paused = true;
            break;
        case Op::Resume:
            v.paused = false;
            break;
        case Op::Volume:
            v.volume = c.value;
            break;
        case Op::Pitch:
            v.pitch = c.value;
            break;
        case Op::Loop:
            v.loop = c.value != 0;
            break;
        case Op::Mute:
            v.mute = c.value != 0;
            break;
        case Op::Group:
            v.group = c.value >= 0 && c.value < kMaxGroups ? static_cast<int>(c.value) : 0;
            break;
        default:
            break;
    }
}

void MixerCore::MixVoice(int slot, float* out, int frames) {
    Voice& v = voices_[slot];
    const float target = TargetGain(v);
    if (v.paused && v.gain == 0 && !v.stopping) return;  // held where it stopped
    // Clip frames per output frame: a 22050 Hz clip has rateRatio 0.5, so at pitch 1.5 it moves
    // 0.75 frames each time.
    const double step = static_cast<double>(v.pitch) * v.rateRatio;
    const double length = v.frames;
    const bool heard = out && (v.samples || v.stream);
    // A stream's frames beyond what the feeder has made play as silence (it never falls that far behind).
    const uint64_t made = v.stream ? v.stream->written.load(std::memory_order_acquire) : 0;
    static constexpr int16_t kSilence[2] = {0, 0};
    for (int i = 0; i < frames; ++i) {
        if (v.gain < target) {
            // Clamping to the target makes a fade land on exactly 0, which the test below relies
            // on. A full fade from 1 takes 221 frames.
            v.gain = std::min(target, v.gain + kRampStep);
        } else if (v.gain > target) {
            v.gain = std::max(target, v.gain - kRampStep);
        }
        if (v.gain == 0) {
            // Checked before paused, so stopping a paused voice ends it. A voice that is just
            // muted passes both tests and keeps moving.
            if (v.stopping) {
                End(slot);
                return;
            }
            if (v.paused) return;
        }
        if (heard) {
            const uint64_t i0 = static_cast<uint64_t>(v.position);
            const float t = static_cast<float>(v.position - static_cast<double>(i0));
            const int16_t *a, *b;
            if (v.stream) {
                const bool ready = i0 + 1 < made;
                a = ready ? v.stream->Frame(i0) : kSilence;
                b = ready ? v.stream->Frame(i0 + 1) : kSilence;
            } else {
                // The frame after the last one is frame 0 when looping, for a smooth seam, and
                // otherwise the last frame again, so nothing is read past the end.
                const uint64_t i1 = i0 + 1 < v.frames ? i0 + 1 : (v.loop ? 0 : i0);
                a = v.samples + static_cast<size_t>(v.channels) * i0;
                b = v.samples + static_cast<size_t>(v.channels) * i1;
            }
            float left, right;
            if (v.channels == 1) {
                left = right = a[0] + (b[0] - a[0]) * t;
            } else {
                left = a[0] + (b[0] - a[0]) * t;
                right = a[1] + (b[1] - a[1]) * t;
            }
            const float gain = v.gain * kPcmScale;
            out[2 * i] += left * gain;
            out[2 * i + 1] += right * gain;
        }
        v.position += step;
        if (v.position >= length) {
            if (!v.loop) {
                End(slot);
                return;
            }
            // Keeps the overshoot so the loop stays in time: position 100.5 in a 100-frame clip
            // becomes 0.5.
            if (!v.stream) v.position = std::fmod(v.position, length);  // a stream loops by itself
        }
    }
}

void MixerCore::Render(float* out, int frames) {
    Command c;
    while (commands_.Pop(c)) Apply(c);
    if (frames <= 0) return;
    if (out) std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kOutputChannels);
    for (int slot = 0; slot < kMaxVoices; ++slot) {
        if (!voices_[slot].active) continue;
        MixVoice(slot, out, frames);
        const Voice& v = voices_[slot];
        // A voice that ended in MixVoice has already dropped its stream and published its end.
        if (!v.active) continue;
        const uint64_t position = static_cast<uint64_t>(v.position);
        if (v.stream) v.stream->consumed.store(position, std::memory_order_release);
        // A looping stream's position keeps counting, so it is wrapped for the report: 2500 in a
        // 1000-frame clip reads as 500.
        reports_[slot].position.store(v.stream ? position % v.frames : position, std::memory_order_relaxed);
    }
    if (out)
        for (int i = 0; i < frames * kOutputChannels; ++i) out[i] = SoftLimit(out[i]);
}

}  // namespace tw::mixer
