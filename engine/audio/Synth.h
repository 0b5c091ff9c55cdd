#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Building blocks of clip synthesis: one sound (oscillator or noise through a filter and an envelope)
// rendered as one note into a buffer. Recipes (SoundRecipe.h) are made of these.
namespace tw::synth {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw };
enum class NoiseColor { White, Pink, Brown };
enum class Curve { Linear, Exp };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// Attack rises linearly; decay and release follow `curve`. Seconds, sustain is a level 0…1.
struct Envelope {
    float attack = 0.002f;
    float decay = 0;
    float sustain = 1;
    float release = 0.01f;
    Curve curve = Curve::Exp;
};

struct Filter {
    FilterType type = FilterType::None;
    float cutoff = 1000;  // Hz at the note's start
    float cutoffEnd = 0;  // Hz at the note's end; 0 keeps `cutoff`
    float q = 0.7071f;
};

// Vibrato depth is in semitones, tremolo depth a fraction of the level (1 swings down to silence).
struct Modulation {
    float rate = 0;  // Hz
    float depth = 0;
};

struct Partial {
    float ratio = 1;  // of the note's frequency
    float gain = 1;
};

struct Sound {
    bool noise = false;
    Wave wave = Wave::Sine;
    NoiseColor color = NoiseColor::White;
    float duty = 0.5f;    // square waves
    float freq = 440;     // Hz
    float freqEnd = 0;    // Hz reached after sweepTime; 0 means no sweep
    float sweepTime = 0;  // seconds; 0 sweeps over the whole note
    Curve sweepCurve = Curve::Exp;
    std::vector<Partial> partials;  // empty: the fundamental alone
    Modulation vibrato, tremolo;
    Envelope envelope;
    Filter filter;
    float gain = 1;  // linear
    float pan = 0;   // -1 left … 1 right, stereo clips only
};

struct Note {
    double start = 0;   // seconds into the clip
    float hold = 0.1f;  // seconds the note is held before its release
    float freq = 0;     // Hz; 0 plays the sound's own frequency (and sweep)
    float gain = 1;     // on top of the sound's gain
    uint32_t seed = 1;  // noise seed
};

// Seconds a note sounds: hold plus release.
float NoteLength(const Sound& sound, const Note& note);

// Adds the note into `out` (interleaved, `channels` of 1 or 2, `frames` long). With `wrap` a tail that
// runs past the end continues at the start, so a loop stays seamless.
void RenderNote(const Sound& sound, const Note& note, std::vector<float>& out, int channels, bool wrap);

// One note rendered a stretch at a time, with the same samples RenderNote adds, for music streamed
// while it plays. Frames count from the start of the piece plus `offsetFrames` (a later pass of a
// loop); stretches must come in order. The sound must outlive the voice.
class NoteVoice {
public:
    NoteVoice(const Sound& sound, const Note& note, int channels, int64_t offsetFrames = 0);
    ~NoteVoice();
    NoteVoice(const NoteVoice&) = delete;
    NoteVoice& operator=(const NoteVoice&) = delete;

    int64_t firstFrame() const;
    int64_t endFrame() const;  // one past its last frame
    // Adds the note's frames in [from, from + frames) into `out` (interleaved, `frames` long).
    void Render(float* out, int64_t from, int frames);

    struct State;

private:
    std::unique_ptr<State> state_;
    int channels_;
};

// Frequency in Hz of a note name such as "A4", "C#5" or "Bb2"; 0 when the text is not a note.
float NoteFrequency(const char* name, size_t length);

}  // namespace tw::synth
