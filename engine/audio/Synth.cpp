/*
 * Turns a Sound and a Note into samples added to a buffer. RenderNote does a whole note at once
 * and NoteVoice a stretch at a time, but both take their samples from NoteVoice::State, whose Next
 * runs oscillators or noise through the filter and scales the result by the envelope. Next moves
 * phases, noise and filter history on by one sample, so samples can only be produced in order from
 * the note's first. The helpers above State are stateless curves and waveforms, apart from the
 * noise source and the filter.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace tw::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// What the exponential still has left at x = 1; Fall subtracts it and rescales so that the curve
// ends at 0 without a click.
const float kExpFloor = std::exp(-5.0f);

// 1 at x = 0 falling to exactly 0 at x = 1.
float Fall(float x, Curve curve) {
    x = std::clamp(x, 0.0f, 1.0f);
    if (curve == Curve::Linear) return 1 - x;
    // Halfway, at x = 0.5, this gives (0.0821 - 0.0067) / 0.9933, about 0.076, where the linear
    // curve is still at 0.5.
    return (std::exp(-5.0f * x) - kExpFloor) / (1 - kExpFloor);
}

// Level while the note is held (before release).
float HeldLevel(const Envelope& e, float t) {
    // An attack of 0 skips this line for t >= 0, so the division never sees a zero.
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (e.decay <= 0) return e.sustain;
    if (t >= e.decay) return e.sustain;
    return e.sustain + (1 - e.sustain) * Fall(t / e.decay, e.curve);
}

float Level(const Envelope& e, float hold, float t) {
    if (t <= hold) return HeldLevel(e, t);
    if (e.release <= 0) return 0;
    // The release starts from the level reached when the hold ended, not from the sustain level:
    // with an attack of 0.1 s and a hold of 0.05 s it falls from 0.5.
    return HeldLevel(e, hold) * Fall((t - hold) / e.release, e.curve);
}

// Two-sample correction that takes the worst aliasing out of the square and saw edges.
float PolyBlep(double t, double dt) {
    // `t` is the phase distance past an edge, 0 to 1, and `dt` the phase step per sample. The
    // result goes from -1 at the edge to 0 one sample later, and from 0 to 1 over the sample
    // before it; elsewhere it is 0.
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
            // At phase 0 this is -1 - (-1) = 0, the middle of the jump from 1 to -1.
            return static_cast<float>(2 * phase - 1) - PolyBlep(phase, dt);
        case Wave::Triangle:
            // Starts at 1, reaches -1 at half a cycle and has no jump that would need the edge
            // correction.
            return static_cast<float>(4 * std::fabs(phase - 0.5) - 1);
        case Wave::Square: {
            float v = phase < duty ? 1.0f : -1.0f;
            v += PolyBlep(phase, dt);
            // Shifts the phase so that the falling edge at `duty` lands on 0; the correction is
            // subtracted because this edge goes down.
            v -= PolyBlep(std::fmod(phase + 1 - duty, 1.0), dt);
            return v;
        }
    }
    return 0;
}

struct NoiseSource {
    // A state of 0 would stay 0 through the shifts and xors below, giving a constant instead of
    // noise, so a zero seed is replaced.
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
        // The division leaks a little of the sum at every sample, which keeps it within -1 to 1
        // instead of drifting away.
        b0 = (b0 + 0.02f * w) / 1.02f;
        return b0 * 10.0f;
    }
    uint32_t state;
    float b0 = 0, b1 = 0, b2 = 0;
};

// Direct form I biquad with the usual cookbook coefficients.
struct Biquad {
    // Replaces the coefficients but leaves the history in x1 to y2 alone, so the cutoff can move
    // during a note without restarting the filter.
    void Set(FilterType type, float cutoff, float q) {
        // The upper limit is 19845 Hz, below half the sample rate, where the coefficients stay
        // usable; the floor on q keeps the division for alpha away from 0.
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
        // Dividing by a0 here, once per change, spares Process a division per sample.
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
    // The exponential path moves by equal ratios, so pitch glides evenly: 100 to 400 Hz is at 200
    // halfway, against 250 on the linear path. A ratio needs both ends above 0, hence the
    // fallback.
    if (curve == Curve::Linear || from <= 0 || to <= 0) return from + (to - from) * x;
    return from * std::pow(to / from, x);
}

}  // namespace

float NoteLength(const Sound& sound, const Note& note) {
    return std::max(0.0f, note.hold) + std::max(0.0f, sound.envelope.release);
}

// Everything one note needs from its first sample to its last, so that it can be rendered whole or a
// stretch at a time with the same samples.
struct NoteVoice::State {
    State(const Sound& sound, const Note& note, int channels, int64_t offsetFrames)
        : sound(sound),
          partials(sound.partials.empty() ? Fundamental() : sound.partials),
          phases(partials.size(), 0.0),
          noise(note.seed) {
        length = NoteLength(sound, note);
        hold = note.hold;
        // A note of zero length has a count of 0, so Next is not reached and its divisions by the
        // length are not made.
        count = static_cast<int64_t>(std::ceil(length * kSampleRate));
        first = offsetFrames + static_cast<int64_t>(std::llround(note.start * kSampleRate));
        // The note's own frequency moves the whole sweep with it.
        baseFreq = note.freq > 0 ? note.freq : sound.freq;
        // For a sound sweeping 440 to 880 Hz, a note at 220 Hz ends at 880 * (220 / 440) = 440 Hz,
        // keeping the same interval.
        endFreq = sound.freqEnd > 0 ? sound.freqEnd * (baseFreq / sound.freq) : baseFreq;
        sweepTime = sound.sweepTime > 0 ? sound.sweepTime : length;
        cutoffEnd = sound.filter.cutoffEnd > 0 ? sound.filter.cutoffEnd : sound.filter.cutoff;
        gain = sound.gain * note.gain;
        // Panning only turns the far side down: 0.5 gives left 0.5 and right 1, and the centre
        // leaves both at 1.
        left = channels == 2 ? std::min(1.0f, 1 - sound.pan) : 1.0f;
        right = std::min(1.0f, 1 + sound.pan);
        sweeps = endFreq != baseFreq;
        vibrato = sound.vibrato.depth != 0 && sound.vibrato.rate > 0;
        tremolo = sound.tremolo.depth != 0 && sound.tremolo.rate > 0;
        freq = baseFreq;
    }

    static const std::vector<Partial>& Fundamental() {
        // Never destroyed: the background renderer may still be in here while the program exits.
        static const std::vector<Partial>& kFundamental = *new std::vector<Partial>{{1, 1}};
        return kFundamental;
    }

    float LevelAt(float t) const {
        float level = Level(sound.envelope, hold, t) * gain;
        if (tremolo)
            level *= 1 - sound.tremolo.depth * 0.5f *
                             (1 - static_cast<float>(std::cos(kTwoPi * sound.tremolo.rate * t)));
        return level;
    }

    float FreqAt(float t) const {
        float f = sweeps ? Interpolate(baseFreq, endFreq, t / sweepTime, sound.sweepCurve) : baseFreq;
        if (vibrato)
            f *= std::exp2(sound.vibrato.depth * static_cast<float>(std::sin(kTwoPi * sound.vibrato.rate * t)) /
                           12);
        return f;
    }

    // The note's next sample, before panning. Pitch, level and filter move at a control rate of 8
    // samples (0.2 ms); the level is interpolated in between so that envelopes stay smooth.
    float Next() {
        constexpr int kControl = 8;
        const int step = static_cast<int>(i % kControl);
        if (step == 0) {
            const float t = static_cast<float>(i) / kSampleRate;
            levelFrom = LevelAt(t);
            // The next block computes its levelFrom at this same time, so the level joins up
            // across blocks.
            levelTo = LevelAt(static_cast<float>(i + kControl) / kSampleRate);
            if (!sound.noise) freq = FreqAt(t + 0.5f * kControl / kSampleRate);  // the block's middle
            // Every second block is enough here, as Set costs a sine and a cosine. The first
            // sample always passes, so the filter is set before it is used.
            if (sound.filter.type != FilterType::None && i % (2 * kControl) == 0)
                filter.Set(sound.filter.type, Interpolate(sound.filter.cutoff, cutoffEnd, t / length, Curve::Exp),
                           sound.filter.q);
        }
        float v = 0;
        if (sound.noise) {
            v = noise.Next(sound.color);
        } else {
            for (size_t p = 0; p < partials.size(); ++p) {
                const double dt = freq * partials[p].ratio / kSampleRate;
                // A partial at or above half the sample rate would alias, so it is left out: at
                // 440 Hz, ratio 51 means 22440 Hz. Its phase still advances, so it comes back in
                // step if a sweep lowers it.
                if (dt < 0.5) v += partials[p].gain * Oscillate(sound.wave, phases[p], dt, sound.duty);
                phases[p] += dt;
                if (phases[p] >= 1) phases[p] -= std::floor(phases[p]);
            }
        }
        if (sound.filter.type != FilterType::None) v = filter.Process(v);
        ++i;
        return v * (levelFrom + (levelTo - levelFrom) * (static_cast<float>(step) / kControl));
    }

    const Sound& sound;
    // Refers to the sound's own list or the static fundamental without copying. It must stay
    // declared before `phases`, which is sized from it.
    const std::vector<Partial>& partials;
    std::vector<double> phases;
    NoiseSource noise;
    Biquad filter;
    float length = 0, hold = 0;
    int64_t count = 0, first = 0;
    float baseFreq = 0, endFreq = 0, sweepTime = 0, cutoffEnd = 0;
    float gain = 1, left = 1, right = 1;
    bool sweeps = false, vibrato = false, tremolo = false;
    float levelFrom = 0, levelTo = 0;
    double freq = 0;
    int64_t i = 0;  // samples rendered so far
};

NoteVoice::NoteVoice(const Sound& sound, const Note& note, int channels, int64_t offsetFrames)
    : state_(std::make_unique<State>(sound, note, channels, offsetFrames)), channels_(channels) {}

NoteVoice::~NoteVoice() = default;

int64_t NoteVoice::firstFrame() const {
    return state_->first;
}

int64_t NoteVoice::endFrame() const {
    return state_->first + state_->count;
}

void NoteVoice::Render(float* out, int64_t from, int frames) {
    State& s = *state_;
    // `from` and `until` are frames of the piece, while s.i counts from the note's start and
    // carries over between calls. A stretch that ends before the note begins therefore renders
    // nothing and loses nothing.
    const int64_t until = std::min(from + frames, endFrame());
    while (s.first + s.i < until) {
        const int64_t frame = s.first + s.i;
        const float v = s.Next();
        if (frame < from) continue;  // before this stretch: only its state matters now
        const size_t at = static_cast<size_t>(frame - from);
        if (channels_ == 1) {
            out[at] += v;
        } else {
            out[2 * at] += v * s.left;
            out[2 * at + 1] += v * s.right;
        }
    }
}

void RenderNote(const Sound& sound, const Note& note, std::vector<float>& out, int channels, bool wrap) {
    const int64_t frames = static_cast<int64_t>(out.size()) / channels;
    // Also keeps the modulo below from dividing by zero.
    if (frames == 0) return;
    NoteVoice::State s(sound, note, channels, 0);
    while (s.i < s.count) {
        int64_t frame = s.first + s.i;
        if (frame >= frames) {
            if (!wrap) break;
            // In a clip of 1000 frames, frame 1010 is added at frame 10; a tail longer than the
            // clip goes round more than once.
            frame %= frames;
        }
        const float v = s.Next();
        if (channels == 1) {
            out[frame] += v;
        } else {
            out[2 * frame] += v * s.left;
            out[2 * frame + 1] += v * s.right;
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
    // Refuses a bare "C#" before the next character is read.
    if (i >= length) return 0;
    bool negative = false;
    if (name[i] == '-') negative = true, ++i;
    // Exactly one digit must be left. The length is tested first, so "C-" fails without reading
    // past its end.
    if (i + 1 != length || name[i] < '0' || name[i] > '9') return 0;
    const int octave = (negative ? -1 : 1) * (name[i] - '0');
    // A4 gives (4 + 1) * 12 + 9 = 69, the 440 Hz reference. Cb4 has semitone -1 and gives 59, the
    // same as B3.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::exp2((midi - 69) / 12.0f);
}

}  // namespace tw::synth
