/*
 * Turns JSON sound recipes into clips. LoadClipFile picks by extension between a recording and a
 * recipe; Synthesize parses a recipe, reads it through Reader and has RenderEffect or RenderMusic
 * check or render it, then normalises and fades the samples. A lazy clip runs Synthesize at once
 * to check and measure, and again to render. Music can also be streamed, with StreamedMusic
 * measuring the peak that all streams of the piece share. Bad fields surface as AudioClipError,
 * and a reader needs Done after its last field, or unknown fields go unnoticed.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/audio/MusicStream.h"
#include "engine/audio/RecipeReader.h"
#include "engine/core/Background.h"
#include "engine/core/JsonText.h"

namespace tw {
namespace recipe {
namespace {

std::string Describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

std::string Format(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

// Keeps references to the value and the source name, so both must outlive the reader and any
// reader made from it by Object.
Reader::Reader(const Json& value, std::string path, const std::string& source)
    : value_(value), path_(std::move(path)), source_(source) {
    if (!value_.is_object()) Fail("expected an object, got " + Describe(value_));
}

void Reader::Fail(const std::string& what) const {
    throw AudioClipError(source_ + ": " + (path_.empty() ? "" : path_ + ": ") + what);
}

void Reader::FailAt(std::string_view key, const std::string& what) const {
    throw AudioClipError(source_ + ": " + PathOf(key) + ": " + what);
}

std::string Reader::PathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// Does not mark the field as read, so a field only tested here still fails Done.
bool Reader::Has(std::string_view key) const {
    return value_.contains(key);
}

// Marks the key before looking it up. The pointer leads into the document, so it is valid only as
// long as that is.
const Json* Reader::Raw(std::string_view key) {
    read_.emplace(key);
    auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
}

// The fallback skips the range check, so callers can use an out-of-range value for absence:
// "freqEnd" accepts 1 to 20000 but falls back to 0.
float Reader::Number(std::string_view key, float fallback, float min, float max) {
    const Json* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_number()) FailAt(key, "expected a number, got " + Describe(*v));
    const double d = v->get<double>();
    if (!(d >= min && d <= max))
        FailAt(key, Format(static_cast<float>(d)) + " is outside " + Format(min) + "…" + Format(max));
    return static_cast<float>(d);
}

// JSON 2.0 counts as a floating-point number and is refused. The range is checked in 64 bits,
// before narrowing could turn a large value into a plausible one.
int Reader::Int(std::string_view key, int fallback, int min, int max) {
    const Json* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_number_integer()) FailAt(key, "expected a whole number, got " + Describe(*v));
    const int64_t i = v->get<int64_t>();
    if (i < min || i > max)
        FailAt(key, std::to_string(i) + " is outside " + std::to_string(min) + "…" + std::to_string(max));
    return static_cast<int>(i);
}

bool Reader::Bool(std::string_view key, bool fallback) {
    const Json* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_boolean()) FailAt(key, "expected true or false, got " + Describe(*v));
    return v->get<bool>();
}

std::string Reader::String(std::string_view key, const std::string& fallback) {
    const Json* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_string()) FailAt(key, "expected a string, got " + Describe(*v));
    return v->get<std::string>();
}

// Returns a position that callers cast to an enum, so a list must keep the order of its enum's
// values.
int Reader::Choice(std::string_view key, const std::vector<std::string>& choices, int fallback) {
    if (!Has(key)) {
        Raw(key);
        return fallback;
    }
    const std::string s = String(key, "");
    for (size_t i = 0; i < choices.size(); ++i) {
        if (choices[i] == s) return static_cast<int>(i);
    }
    std::string list;
    for (const auto& c : choices) list += (list.empty() ? "" : ", ") + c;
    FailAt(key, "\"" + s + "\" is not one of " + list);
}

Reader Reader::Object(std::string_view key) {
    const Json* v = Raw(key);
    if (!v) FailAt(key, "missing");
    return Reader(*v, PathOf(key), source_);
}

void Reader::Done() const {
    for (auto it = value_.begin(); it != value_.end(); ++it) {
        if (!read_.contains(it.key())) FailAt(it.key(), "unknown field");
    }
}

float ReadGain(Reader& r, float fallback) {
    if (r.Has("gain") && r.Has("gainDb")) r.FailAt("gainDb", "give \"gain\" or \"gainDb\", not both");
    // Decibels become a factor of 10^(dB/20): -20 gives 0.1, 0 gives 1 and 24 about 15.85, close
    // to the linear limit of 16.
    if (r.Has("gainDb")) return std::pow(10.0f, r.Number("gainDb", 0, -60, 24) / 20.0f);
    return r.Number("gain", fallback, 0, 16);
}

namespace {

// Reads a pitch in hertz or as a note name; with neither, the fallback comes back unchecked. A
// result of zero or less from NoteFrequency is taken as a bad name.
float ReadPitch(Reader& r, std::string_view hzKey, std::string_view noteKey, float fallback) {
    if (r.Has(hzKey) && r.Has(noteKey))
        r.FailAt(noteKey,
                 "give \"" + std::string(hzKey) + "\" or \"" + std::string(noteKey) + "\", not both");
    if (r.Has(noteKey)) {
        const std::string name = r.String(noteKey, "");
        const float f = synth::NoteFrequency(name.data(), name.size());
        if (f <= 0) r.FailAt(noteKey, "\"" + name + "\" is not a note name such as A4, C#5 or Bb3");
        return f;
    }
    return r.Number(hzKey, fallback, 1, 20000);
}

// Without the field the defaults of Modulation stand. An object that omits "depth" gets depth 0,
// whatever its rate.
synth::Modulation ReadModulation(Reader& parent, std::string_view key, float maxDepth) {
    synth::Modulation m;
    if (!parent.Has(key)) {
        parent.Raw(key);
        return m;
    }
    Reader r = parent.Object(key);
    m.rate = r.Number("rate", 5, 0, 200);
    m.depth = r.Number("depth", 0, 0, maxDepth);
    r.Done();
    return m;
}

}  // namespace

// Leaves Done to the caller, which has fields of its own to read from the same object. Fields that
// belong to waves, such as "freq" or "partials", are not read for noise, so the caller's Done
// rejects them there.
synth::Sound ReadSound(Reader& r) {
    synth::Sound s;
    if (r.Has("wave") && r.Has("noise")) r.FailAt("noise", "a sound has \"wave\" or \"noise\", not both");
    if (!r.Has("wave") && !r.Has("noise"))
        r.Fail("needs \"wave\" (sine, square, triangle, saw) or \"noise\" (white, pink, brown)");
    if (r.Has("wave")) {
        s.wave = static_cast<synth::Wave>(r.Choice("wave", {"sine", "square", "triangle", "saw"}, 0));
        s.freq = ReadPitch(r, "freq", "note", 440);
        s.freqEnd = ReadPitch(r, "freqEnd", "noteEnd", 0);
        s.sweepTime = r.Number("sweepTime", 0, 0, 60);
        s.sweepCurve = static_cast<synth::Curve>(r.Choice("sweep", {"linear", "exp"}, 1));
        s.duty = r.Number("duty", 0.5f, 0.05f, 0.95f);
        s.vibrato = ReadModulation(r, "vibrato", 24);
        if (const Json* p = r.Raw("partials")) {
            if (!p->is_array() || p->empty()) r.FailAt("partials", "expected a list of [ratio, gain] pairs");
            for (size_t i = 0; i < p->size(); ++i) {
                const Json& e = (*p)[i];
                const std::string where = "partials[" + std::to_string(i) + "]";
                if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number())
                    r.FailAt(where, "expected [ratio, gain], such as [2.76, 0.4]");
                const float ratio = e[0].get<float>(), gain = e[1].get<float>();
                if (!(ratio >= 0.1f && ratio <= 64))
                    r.FailAt(where, "ratio " + Format(ratio) + " is outside 0.1…64");
                if (!(gain >= -4 && gain <= 4)) r.FailAt(where, "gain " + Format(gain) + " is outside -4…4");
                s.partials.push_back({ratio, gain});
            }
        }
    } else {
        s.noise = true;
        s.color = static_cast<synth::NoiseColor>(r.Choice("noise", {"white", "pink", "brown"}, 0));
    }
    s.tremolo = ReadModulation(r, "tremolo", 1);
    if (r.Has("envelope")) {
        Reader e = r.Object("envelope");
        s.envelope.attack = e.Number("attack", s.envelope.attack, 0, 30);
        s.envelope.decay = e.Number("decay", s.envelope.decay, 0, 30);
        s.envelope.sustain = e.Number("sustain", s.envelope.sustain, 0, 1);
        s.envelope.release = e.Number("release", s.envelope.release, 0, 30);
        s.envelope.curve = static_cast<synth::Curve>(e.Choice("curve", {"linear", "exp"}, 1));
        e.Done();
    } else {
        r.Raw("envelope");
    }
    if (r.Has("filter")) {
        Reader f = r.Object("filter");
        s.filter.type =
            static_cast<synth::FilterType>(f.Choice("type", {"none", "lowpass", "highpass", "bandpass"}, 1));
        // Cutoff may be left out only for "none"; an omitted type means lowpass, so an empty
        // filter object fails here. The 1000 below is therefore used only with type "none".
        if (!f.Has("cutoff") && s.filter.type != synth::FilterType::None) f.FailAt("cutoff", "missing");
        s.filter.cutoff = f.Number("cutoff", 1000, 20, 20000);
        s.filter.cutoffEnd = f.Number("cutoffEnd", 0, 20, 20000);
        s.filter.q = f.Number("q", s.filter.q, 0.1f, 30);
        f.Done();
    } else {
        r.Raw("filter");
    }
    s.gain = ReadGain(r, 1);
    s.pan = r.Number("pan", 0, -1, 1);
    return s;
}

// FNV-1a over the bytes of the name. A hash of 0 becomes 1, so a name never yields a zero seed.
uint32_t NameSeed(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h ? h : 1;
}

namespace {

// Reads the layers, lays out each one's repeats as notes, then sizes the clip and mixes the notes
// into it. The field checks all come before the early return for render false, so a check-only run
// finds the same mistakes as a full one. Done on the top reader stays with Synthesize.
Rendered RenderEffect(Reader& top, uint32_t seed, bool render) {
    struct Layer {
        synth::Sound sound;
        std::vector<synth::Note> notes;
    };
    Rendered out;
    out.channels = top.Int("channels", 1, 1, 2);
    out.loop = top.Bool("loop", false);
    const Json* layers = top.Raw("layers");
    if (!layers) top.FailAt("layers", "missing: an effect needs at least one layer");
    if (!layers->is_array() || layers->empty()) top.FailAt("layers", "expected a non-empty list of layers");

    uint32_t rng = seed;
    // Linear congruential step; the shift keeps the top 24 bits, which a float holds exactly, so
    // the result stays below 1. One state serves all layers in order, so a jittered layer changes
    // the draws of the layers after it.
    auto next = [&rng] {
        rng = rng * 1664525u + 1013904223u;
        return static_cast<float>(rng >> 8) / 16777216.0f;  // 0…1
    };
    std::vector<Layer> parsed;
    double end = 0;
    for (size_t i = 0; i < layers->size(); ++i) {
        Reader r((*layers)[i], top.PathOf("layers") + "[" + std::to_string(i) + "]", top.source());
        Layer l;
        l.sound = ReadSound(r);
        const float start = r.Number("start", 0, 0, 120);
        if (!r.Has("duration")) r.FailAt("duration", "missing: how long the layer sounds, in seconds");
        const float duration = r.Number("duration", 0.1f, 0.001f, 120);
        int count = 1;
        float interval = 0, repeatGain = 1, repeatPitch = 0, jitter = 0;
        if (r.Has("repeat")) {
            Reader rep = r.Object("repeat");
            count = rep.Int("count", 1, 1, 256);
            // A single sound needs no interval; with more, leaving it out would stack them all at
            // the same start.
            if (count > 1 && !rep.Has("interval")) rep.FailAt("interval", "missing: seconds between repeats");
            interval = rep.Number("interval", 0, 0.001f, 30);
            repeatGain = rep.Number("gain", 1, 0, 2);
            repeatPitch = rep.Number("pitch", 0, -24, 24);
            jitter = rep.Number("jitter", 0, 0, 1);
            rep.Done();
        } else {
            r.Raw("repeat");
        }
        r.Done();
        // A release longer than the layer would outlast it; the layer's duration wins.
        l.sound.envelope.release = std::min(l.sound.envelope.release, duration);
        float gain = 1;
        for (int k = 0; k < count; ++k) {
            synth::Note note;
            // Jitter moves each repeat but the first by up to that fraction of the interval, either way.
            const float wobble = jitter > 0 && k > 0 ? (next() * 2 - 1) * jitter * interval : 0;
            // With start 0.5, interval 0.2 and jitter 0.5, repeat 2 lands between 0.8 and 1.0.
            // Jitter is at most 1, so no repeat moves before start; the clamp only catches
            // rounding.
            note.start = std::max(0.0f, start + k * interval + wobble);
            // Hold and release together fill the duration: 1 s with a 0.3 s release holds for 0.7
            // s.
            note.hold = duration - l.sound.envelope.release;
            // Pitch is in semitones and adds up: 440 Hz with pitch 12 gives 440, 880, 1760.
            note.freq = l.sound.noise ? 0 : l.sound.freq * std::exp2(repeatPitch * k / 12.0f);
            note.gain = gain;
            // Offsets the seed by repeat and layer: repeat 1 of layer 2 gets seed + 15838 +
            // 209458, wrapping at 32 bits.
            note.seed = seed + 7919u * static_cast<uint32_t>(k + 1) + 104729u * static_cast<uint32_t>(i);
            end = std::max(end, note.start + duration);
            l.notes.push_back(note);
            gain *= repeatGain;
        }
        parsed.push_back(std::move(l));
    }
    // By default the clip lasts until the last note ends. A given length may be shorter and cut
    // notes off, or longer and leave room after them.
    const float length = top.Number("length", static_cast<float>(end), 0.001f, 120);
    out.frames = static_cast<size_t>(std::ceil(length * synth::kSampleRate));
    if (!render) return out;
    out.samples.assign(out.frames * out.channels, 0.0f);
    for (const Layer& l : parsed) {
        for (const synth::Note& note : l.notes)
            synth::RenderNote(l.sound, note, out.samples, out.channels, out.loop);
    }
    return out;
}

}  // namespace
}  // namespace recipe

namespace {

// Checks the recipe and, when `render` is set, renders it normalised and faded out.
recipe::Rendered Synthesize(std::string_view json, const std::string& name, const std::string& source,
                            bool render) {
    using recipe::Json;
    std::string error;
    auto parsed = ParseJsonText<Json>(json, source, error, true);
    if (!parsed) throw AudioClipError(error);
    // top only refers to doc, so doc has to stay alive until Done has run.
    Json doc = std::move(*parsed);
    recipe::Reader top(doc, "", source);
    const bool music = top.Choice("type", {"effect", "music"}, 0) == 1;
    uint32_t seed = recipe::NameSeed(name);
    if (top.Has("seed")) seed = static_cast<uint32_t>(top.Int("seed", 1, 0, 2147483647));
    const Json* normalize = top.Raw("normalize");
    float targetDb = -3;
    bool doNormalize = true;
    if (normalize) {
        // false turns normalising off; anything else must be a number, so true is refused.
        if (normalize->is_boolean() && !normalize->get<bool>()) {
            doNormalize = false;
        } else {
            targetDb = top.Number("normalize", -3, -60, 0);
        }
    }

    recipe::Rendered r = music ? recipe::RenderMusic(top, seed, render) : recipe::RenderEffect(top, seed, render);
    // Has to follow the renderers, which read their own fields from the same top reader.
    top.Done();
    r.normalize = doNormalize;
    r.normalizeDb = targetDb;
    if (!render) return r;

    float peak = 0;
    for (float s : r.samples) peak = std::max(peak, std::fabs(s));
    if (peak < 1e-5f) throw AudioClipError(source + ": the recipe renders silence");
    if (doNormalize) {
        // With a peak of 0.5 and a target of -3 dB the scale is 0.708 / 0.5, about 1.42.
        const float scale = std::pow(10.0f, targetDb / 20.0f) / peak;
        for (float& s : r.samples) s *= scale;
    }
    if (!r.loop) {
        // A sound cut off by its length still ends without a click.
        const size_t frames = r.samples.size() / r.channels;
        const size_t fade = std::min<size_t>(frames, synth::kSampleRate / 500);
        // i counts back from the last frame, which gets gain 0; MusicStream fades by the same
        // ramp.
        for (size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            for (int c = 0; c < r.channels; ++c) r.samples[(frames - 1 - i) * r.channels + c] *= g;
        }
    }
    return r;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AudioClipError(path.string() + ": cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HasExtension(const std::filesystem::path& path, std::string_view wanted) {
    std::string ext = path.extension().string();
    // tolower is undefined for negative values other than EOF, hence the unsigned char; KICK.WAV
    // matches .wav.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == wanted;
}

}  // namespace

AudioClip SynthesizeClip(std::string_view json, const std::string& name, const std::string& source) {
    recipe::Rendered r = Synthesize(json, name, source, true);
    return AudioClip(name, r.samples, r.channels, synth::kSampleRate);
}

namespace {

// What every stream of one piece of music shares: its score and the scale that normalises it, measured
// when the piece is first streamed.
struct StreamedMusic {
    // Single-threaded, the measure is taken this many frames at a time (about 0.4 s of music, a few
    // milliseconds), one part per frame, so that starting music never stalls a frame.
    static constexpr int64_t kMeasurePart = 16384;

    std::shared_ptr<const MusicScore> score;
    bool normalize = true;
    float normalizeDb = -3;
    bool loop = false;  // how the recipe plays it, for the fade at the end of a piece played once
    std::string source;
    std::mutex mutex;  // guards the measure
    // Lives from the first Open to the end of the measure, and carries the progress between calls.
    std::optional<MusicStream::PeakMeter> meter;
    bool measured = false;
    float scale = 1;
    std::string error;

    // Returns null while the measure is unfinished, and each further call measures another part:
    // single-threaded, a piece of 40000 frames opens on the third call. A silent piece throws once
    // measured, and again on later calls.
    std::unique_ptr<SampleStream> Open(bool loopVoice) {
        {
            std::lock_guard lock(mutex);
            if (!measured) {
                if (!meter) meter.emplace(score);
                if (!meter->Measure(Background::SingleThreaded() ? kMeasurePart : INT64_MAX)) return nullptr;
                const float peak = meter->peak();
                meter.reset();
                measured = true;
                if (peak < 1e-5f)
                    error = source + ": the recipe renders silence";
                else if (normalize)
                    scale = std::pow(10.0f, normalizeDb / 20.0f) / peak;
            }
        }
        // Read without the lock: error and scale are not written again once measured is set.
        if (!error.empty()) throw AudioClipError(error);
        // A looping recipe gets no fade even when played once.
        return std::make_unique<MusicStream>(score, scale, loopVoice, loop ? 0 : synth::kSampleRate / 500);
    }
};

}  // namespace

// Checks the recipe now, so mistakes in its fields show at load; silence shows only once samples
// are rendered or a stream is opened.
AudioClip SynthesizeClipLazily(std::string json, const std::string& name, const std::string& source) {
    const recipe::Rendered shape = Synthesize(json, name, source, false);
    AudioClip clip(name, shape.channels, synth::kSampleRate, static_cast<int64_t>(shape.frames),
                   [json = std::move(json), name, source] {
                       // The same name gives the same seed, so this renders the sound that was
                       // checked.
                       const recipe::Rendered r = Synthesize(json, name, source, true);
                       AudioClip::Pcm pcm(r.samples.size());
                       std::transform(r.samples.begin(), r.samples.end(), pcm.begin(), AudioClip::ToPcm);
                       return pcm;
                   });
    if (shape.score) {
        auto music = std::make_shared<StreamedMusic>();
        music->score = shape.score;
        music->normalize = shape.normalize;
        music->normalizeDb = shape.normalizeDb;
        music->loop = shape.loop;
        music->source = source;
        clip.SetStreamOpener([music](bool loop) { return music->Open(loop); });
    }
    return clip;
}

// The lazy flag applies only to recipes. The file's stem becomes the clip's name and thereby its
// seed, so renaming a recipe without a "seed" can change its noise and jitter.
AudioClip LoadClipFile(const std::filesystem::path& path, bool lazy) {
    if (HasExtension(path, ".wav")) return ReadWav(path);
    if (!HasExtension(path, ".json"))
        throw AudioClipError(path.string() + ": not a sound recipe (.json) or recording (.wav)");
    std::string text = ReadText(path);
    if (lazy) return SynthesizeClipLazily(std::move(text), path.stem().string(), path.string());
    return SynthesizeClip(text, path.stem().string(), path.string());
}

}  // namespace tw
