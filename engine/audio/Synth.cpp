#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace tw::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
const float kExpFloor = std::exp(-5.0f);

// 1 at x = 0 falling to exactly 0 at x = 1.
float Fall(float x, Curve curve) {
    x = std::clamp(x, 0.0f, 1.0f);
    if (curve == Curve::Linear) return 1 - x;
    return (std::exp(-5.0f * x) - kExpFloor) / (1 - kExpFloor);
}

// Level while the note is held (before release).
float HeldLevel(const Envelope& e, float t) {
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (e.decay <= 0) return e.sustain;
    if (t >= e.decay) return e.sustain;
    return e.sustain + (1 - e.sustain) * Fall(t / e.decay, e.curve);
}

float Level(const Envelope& e, float hold, float t) {
    if (t <= hold) return HeldLevel(e, t);
    if (e.release <= 0) return 0;
    return HeldLevel(e, hold) * Fall((t - hold) / e.release, e.curve);
}

// Two-sample correction that takes the worst aliasing out of the square and saw edges.
float PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1);
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return static_cast<float>(t * t + t + t + 1);
    }
    return 0;
}

float Oscillate(Wave wave, double phase, double dt, float duty) {
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case Wave::Saw:
            return static_cast<float>(2 * phase - 1) - PolyBlep(phase, dt);
        case Wave::Triangle:
            return static_cast<float>(4 * std::fabs(phase - 0.5) - 1);
        case Wave::Square: {
            float v = phase < duty ? 1.0f : -1.0f;
            v += PolyBlep(phase, dt);
            v -= PolyBlep(std::fmod(phase + 1 - duty, 1.0), dt);
            return v;
        }
    }
    return 0;
}

struct NoiseSource {
    explicit NoiseSource(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float White() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    float Next(NoiseColor color) {
        const float w = White();
        if (color == NoiseColor::White) return w;
        if (color == NoiseColor::Pink) {
            b0 = 0.99765f * b0 + w * 0.0990460f;
            b1 = 0.96300f * b1 + w * 0.2965164f;
            b2 = 0.57000f * b2 + w * 1.0526913f;
            return (b0 + b1 + b2 + w * 0.1848f) * 0.34f;  // scaled to the loudness of white noise
        }
        b0 = (b0 + 0.02f * w) / 1.02f;
        return b0 * 10.0f;
    }
    uint32_t state;
    float b0 = 0, b1 = 0, b2 = 0;
};

// Direct form I biquad with the usual cookbook coefficients.
struct Biquad {
    void Set(FilterType type, float cutoff, float q) {
        cutoff = std::clamp(cutoff, 20.0f, 0.45f * kSampleRate);
        q = std::max(q, 0.1f);
        const double w = kTwoPi * cutoff / kSampleRate;
        const double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        double n0, n1, n2;
        if (type == FilterType::Lowpass) {
            n0 = (1 - cw) / 2, n1 = 1 - cw, n2 = (1 - cw) / 2;
        } else if (type == FilterType::Highpass) {
            n0 = (1 + cw) / 2, n1 = -(1 + cw), n2 = (1 + cw) / 2;
        } else {
            n0 = alpha, n1 = 0, n2 = -alpha;
        }
        const double a0 = 1 + alpha;
        b0 = n0 / a0, b1 = n1 / a0, b2 = n2 / a0;
        a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
    }
    float Process(float x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return static_cast<float>(y);
    }
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

float Interpolate(float from, float to, float x, Curve curve) {
    x = std::clamp(x, 0.0f, 1.0f);
    if (curve == Curve::Linear || from <= 0 || to <= 0) return from + (to - from) * x;
    return from * std::pow(to / from, x);
}

}  // namespace

float NoteLength(const Sound& sound, const Note& note) {
    return std::max(0.0f, note.hold) + std::max(0.0f, sound.envelope.release);
}

void RenderNote(const Sound& sound, const Note& note, std::vector<float>& out, int channels, bool wrap) {
    const int64_t frames = static_cast<int64_t>(out.size()) / channels;
    if (frames == 0) return;
    const float length = NoteLength(sound, note);
    const int64_t count = static_cast<int64_t>(std::ceil(length * kSampleRate));
    const int64_t first = static_cast<int64_t>(std::llround(note.start * kSampleRate));

    // The note's own frequency moves the whole sweep with it.
    const float baseFreq = note.freq > 0 ? note.freq : sound.freq;
    const float endFreq = sound.freqEnd > 0 ? sound.freqEnd * (baseFreq / sound.freq) : baseFreq;
    const float sweepTime = sound.sweepTime > 0 ? sound.sweepTime : length;
    const float cutoffEnd = sound.filter.cutoffEnd > 0 ? sound.filter.cutoffEnd : sound.filter.cutoff;

    // Never destroyed: the background renderer may still be in here while the program exits.
    static const std::vector<Partial>& kFundamental = *new std::vector<Partial>{{1, 1}};
    const std::vector<Partial>& partials = sound.partials.empty() ? kFundamental : sound.partials;
    std::vector<double> phases(partials.size(), 0.0);
    NoiseSource noise(note.seed);
    Biquad filter;

    const float gain = sound.gain * note.gain;
    const float left = channels == 2 ? std::min(1.0f, 1 - sound.pan) : 1.0f;
    const float right = std::min(1.0f, 1 + sound.pan);

    const bool sweeps = endFreq != baseFreq;
    const bool vibrato = sound.vibrato.depth != 0 && sound.vibrato.rate > 0;
    const bool tremolo = sound.tremolo.depth != 0 && sound.tremolo.rate > 0;
    auto levelAt = [&](float t) {
        float level = Level(sound.envelope, note.hold, t) * gain;
        if (tremolo) {
            level *= 1 - sound.tremolo.depth * 0.5f *
                             (1 - static_cast<float>(std::cos(kTwoPi * sound.tremolo.rate * t)));
        }
        return level;
    };
    auto freqAt = [&](float t) {
        float f = sweeps ? Interpolate(baseFreq, endFreq, t / sweepTime, sound.sweepCurve) : baseFreq;
        if (vibrato)
            f *= std::exp2(sound.vibrato.depth *
                           static_cast<float>(std::sin(kTwoPi * sound.vibrato.rate * t)) / 12);
        return f;
    };

    // Pitch, level and filter move at a control rate of 8 samples (0.2 ms); the level is interpolated
    // in between so that envelopes stay smooth.
    constexpr int kControl = 8;
    float levelFrom = 0, levelTo = 0;
    double freq = baseFreq;
    for (int64_t i = 0; i < count; ++i) {
        const int step = static_cast<int>(i % kControl);
        if (step == 0) {
            const float t = static_cast<float>(i) / kSampleRate;
            levelFrom = levelAt(t);
            levelTo = levelAt(static_cast<float>(i + kControl) / kSampleRate);
            if (!sound.noise) freq = freqAt(t + 0.5f * kControl / kSampleRate);  // the block's middle
            if (sound.filter.type != FilterType::None && i % (2 * kControl) == 0) {
                filter.Set(sound.filter.type,
                           Interpolate(sound.filter.cutoff, cutoffEnd, t / length, Curve::Exp),
                           sound.filter.q);
            }
        }
        int64_t frame = first + i;
        if (frame >= frames) {
            if (!wrap) break;
            frame %= frames;
        }
        if (frame < 0) continue;

        float v = 0;
        if (sound.noise) {
            v = noise.Next(sound.color);
        } else {
            for (size_t p = 0; p < partials.size(); ++p) {
                const double dt = freq * partials[p].ratio / kSampleRate;
                if (dt < 0.5) v += partials[p].gain * Oscillate(sound.wave, phases[p], dt, sound.duty);
                phases[p] += dt;
                if (phases[p] >= 1) phases[p] -= std::floor(phases[p]);
            }
        }
        if (sound.filter.type != FilterType::None) v = filter.Process(v);
        v *= levelFrom + (levelTo - levelFrom) * (static_cast<float>(step) / kControl);
        if (channels == 1) {
            out[frame] += v;
        } else {
            out[2 * frame] += v * left;
            out[2 * frame + 1] += v * right;
        }
    }
}

float NoteFrequency(const char* name, size_t length) {
    if (length < 2) return 0;
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone, ++i;
    } else if (name[i] == 'b') {
        --semitone, ++i;
    }
    if (i >= length) return 0;
    bool negative = false;
    if (name[i] == '-') negative = true, ++i;
    if (i + 1 != length || name[i] < '0' || name[i] > '9') return 0;
    const int octave = (negative ? -1 : 1) * (name[i] - '0');
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::exp2((midi - 69) / 12.0f);
}

}  // namespace tw::synth
