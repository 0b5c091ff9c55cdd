// Music recipes: instruments, note patterns and tracks that play patterns in order.
//
// A pattern is a string of tokens, one step each (a track's "step" says how many beats a step is):
//   C5, F#4, Bb3   a note            C4+E4+G4   a chord         x   a hit at the instrument's own pitch
//   . or r         a rest            -          holds the previous note (or rest) one step longer
//   any token may end in :n to last n steps (C5:3, .:2, x:0.5); | marks bars and is ignored.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/audio/RecipeReader.h"

namespace tw::recipe {
namespace {

// One entry of a parsed pattern. Rests and hits both have empty freqs, so the rest flag is what
// tells them apart.
struct PatternNote {
    double start = 0, length = 0;  // steps
    std::vector<float> freqs;      // empty: a hit at the instrument's pitch
    bool rest = false;
};

struct Pattern {
    std::vector<PatternNote> notes;
    double length = 0;  // steps
};

// Each token starts where the running length stands and then adds its own steps to it. "C5 E5:2 -"
// gives C5 at step 0 for 1 step and E5 at step 1 for 3, with a total length of 4. Errors count
// tokens from 1, leaving out bar marks.
Pattern ParsePattern(const std::string& text, const std::string& path, const std::string& source) {
    auto fail = [&](size_t index, const std::string& token, const std::string& what) {
        throw AudioClipError(source + ": " + path + ": token " + std::to_string(index + 1) + " \"" + token +
                             "\": " + what);
    };
    Pattern p;
    size_t pos = 0, index = 0;
    while (pos < text.size()) {
        // The cast matters because isspace is undefined for negative char values, which non-ASCII
        // text can produce.
        if (std::isspace(static_cast<unsigned char>(text[pos])) || text[pos] == '|') {
            ++pos;
            continue;
        }
        size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '|')
            ++end;
        const std::string token = text.substr(pos, end - pos);
        pos = end;

        std::string body = token;
        double steps = 1;
        if (const size_t colon = token.find(':'); colon != std::string::npos) {
            body = token.substr(0, colon);
            const std::string count = token.substr(colon + 1);
            char* stop = nullptr;
            steps = std::strtod(count.c_str(), &stop);
            // Checking where strtod stopped rejects trailing text such as "2x", and the negated
            // range test also turns away NaN. Lengths above 256 steps are refused too.
            if (count.empty() || *stop != '\0' || !(steps > 0 && steps <= 256))
                fail(index, token, "the length after ':' must be a number of steps above 0");
        }
        if (body == "-") {
            // A hold at the very start has nothing to extend, so it becomes a rest and still takes
            // up its time.
            if (p.notes.empty()) {
                p.notes.push_back({p.length, steps, {}, true});
            } else {
                // The hold's own count applies, so "C5 -:2" sounds for 3 steps.
                p.notes.back().length += steps;
            }
        } else {
            PatternNote n{p.length, steps, {}, false};
            if (body == "." || body == "r") {
                n.rest = true;
            } else if (body != "x") {
                size_t start = 0;
                // Using <= lets a trailing '+' or an empty body reach NoteFrequency as an empty
                // name instead of being skipped silently. After the last name, start is one past
                // the size and the loop ends.
                while (start <= body.size()) {
                    size_t plus = body.find('+', start);
                    if (plus == std::string::npos) plus = body.size();
                    const float f = synth::NoteFrequency(body.data() + start, plus - start);
                    if (f <= 0)
                        fail(index, token,
                             "not a note (C4, F#3, Bb5), chord (C4+E4), hit (x), rest (.) or hold (-)");
                    n.freqs.push_back(f);
                    start = plus + 1;
                }
            }
            p.notes.push_back(std::move(n));
        }
        p.length += steps;
        ++index;
    }
    // Text made up of just spaces and bars lands here, so every pattern that is returned has a
    // length above zero.
    if (index == 0) throw AudioClipError(source + ": " + path + ": the pattern is empty");
    return p;
}

std::string Beats(double beats) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", beats);
    return text;
}

struct Instrument {
    synth::Sound sound;
    float gate = 0.9f;  // fraction of each note's length it is held before release
};

}  // namespace

// Works in three passes: read instruments and patterns, lay the tracks out as placed notes in
// beats, then convert those to a score in seconds. The score is built either way; samples are
// filled in just when render is true.
Rendered RenderMusic(Reader& top, uint32_t seed, bool render) {
    Rendered out;
    out.channels = top.Int("channels", 2, 1, 2);
    out.loop = top.Bool("loop", true);
    // Tested separately because the default of 120 in the next read would otherwise hide a missing
    // tempo.
    if (!top.Has("tempo")) top.FailAt("tempo", "missing: beats per minute");
    const float tempo = top.Number("tempo", 120, 20, 400);
    const double beat = 60.0 / tempo;
    const float defaultStep = top.Number("step", 0.5f, 1.0f / 64, 16);

    // Placed notes and soundOf keep pointers to these entries, so the container must not move its
    // elements; std::map nodes stay put.
    std::map<std::string, Instrument, std::less<>> instruments;
    {
        Reader list = top.Object("instruments");
        const Json* raw = top.Raw("instruments");
        for (auto it = raw->begin(); it != raw->end(); ++it) {
            Reader r = list.Object(it.key());
            Instrument ins;
            ins.sound = ReadSound(r);
            ins.gate = r.Number("gate", ins.gate, 0.01f, 1);
            r.Done();
            instruments[it.key()] = std::move(ins);
        }
        if (instruments.empty()) top.FailAt("instruments", "no instruments");
    }

    std::map<std::string, Pattern, std::less<>> patterns;
    {
        const Json* raw = top.Raw("patterns");
        if (!raw) top.FailAt("patterns", "missing");
        if (!raw->is_object()) top.FailAt("patterns", "expected an object of named pattern strings");
        for (auto it = raw->begin(); it != raw->end(); ++it) {
            const std::string path = top.PathOf("patterns") + "." + it.key();
            if (!it->is_string())
                throw AudioClipError(top.source() + ": " + path + ": expected a pattern string");
            patterns[it.key()] = ParsePattern(it->get<std::string>(), path, top.source());
        }
    }

    // One sounding note, chord or hit at its place in the piece, with transposition applied. Empty
    // freqs still means a hit.
    struct Placed {
        const Instrument* instrument;
        double start, length;  // beats
        std::vector<float> freqs;
        float gain;
    };
    std::vector<Placed> placed;
    std::vector<double> trackBeats;

    const Json* tracks = top.Raw("tracks");
    if (!tracks) top.FailAt("tracks", "missing");
    if (!tracks->is_array() || tracks->empty()) top.FailAt("tracks", "expected a non-empty list of tracks");
    for (size_t t = 0; t < tracks->size(); ++t) {
        Reader r((*tracks)[t], top.PathOf("tracks") + "[" + std::to_string(t) + "]", top.source());
        const std::string name = r.String("instrument", "");
        auto ins = instruments.find(name);
        if (ins == instruments.end()) r.FailAt("instrument", "no instrument named \"" + name + "\"");
        const double step = r.Number("step", defaultStep, 1.0f / 64, 16);
        const float gain = ReadGain(r, 1);
        // Semitones become a frequency ratio: 12 doubles the pitch and -12 halves it.
        const float transpose = std::exp2(r.Number("transpose", 0, -48, 48) / 12.0f);
        const Json* play = r.Raw("play");
        if (!play || !play->is_array() || play->empty()) r.FailAt("play", "expected a list of pattern names");
        double at = 0;  // beats
        for (size_t i = 0; i < play->size(); ++i) {
            const std::string where = r.PathOf("play") + "[" + std::to_string(i) + "]";
            if (!(*play)[i].is_string())
                throw AudioClipError(top.source() + ": " + where + ": expected a pattern name");
            std::string entry = (*play)[i].get<std::string>();
            int times = 1;
            // An entry such as "verse*4" repeats the pattern 4 times. A missing count reads as 0
            // and fails the range test, while other characters after the star fail the digit test.
            if (const size_t star = entry.find('*'); star != std::string::npos) {
                times = std::atoi(entry.c_str() + star + 1);
                if (times < 1 || times > 999 ||
                    entry.find_first_not_of("0123456789", star + 1) != std::string::npos)
                    throw AudioClipError(top.source() + ": " + where + ": \"" + entry +
                                         "\": the count after '*' must be 1…999");
                entry.resize(star);
            }
            auto pat = patterns.find(entry);
            if (pat == patterns.end())
                throw AudioClipError(top.source() + ": " + where + ": no pattern named \"" + entry + "\"");
            for (int k = 0; k < times; ++k) {
                for (const PatternNote& n : pat->second.notes) {
                    // A rest needs no note: its time is already part of the later notes' starts
                    // and of the pattern's length.
                    if (n.rest) continue;
                    // Copied because the same pattern may be played by several tracks with
                    // different transpositions. Hits have no frequencies, so transposing does not
                    // affect them.
                    std::vector<float> freqs = n.freqs;
                    for (float& f : freqs) f *= transpose;
                    // Steps turn into beats here: with a step of 0.5, a note at step 3 starts 1.5
                    // beats after the pattern does.
                    placed.push_back(
                        {&ins->second, at + n.start * step, n.length * step, std::move(freqs), gain});
                }
                // Moves on by the full pattern length, so trailing rests still push back whatever
                // plays next.
                at += pat->second.length * step;
            }
        }
        r.Done();
        trackBeats.push_back(at);
    }

    const double longest = *std::max_element(trackBeats.begin(), trackBeats.end());
    // Parts of different lengths are almost always a miscounted bar, so they must match unless the
    // piece's length is given outright.
    const bool fixed = top.Has("beats");
    // A given length may exceed the longest track, leaving the end of the piece without new notes,
    // but no track may run past it.
    const double beats = top.Number("beats", static_cast<float>(longest), 0.25f, 4096);
    for (size_t t = 0; t < trackBeats.size(); ++t) {
        const std::string where = "tracks[" + std::to_string(t) + "]";
        if (trackBeats[t] > beats + 1e-6)
            top.FailAt(where,
                       "runs " + Beats(trackBeats[t]) + " beats, longer than the piece's " + Beats(beats));
        if (!fixed && trackBeats[t] < beats - 1e-6)
            top.FailAt(where, "runs " + Beats(trackBeats[t]) + " beats but the longest track runs " +
                                  Beats(beats) + "; pad it with rests or give \"beats\"");
    }
    // Beats times seconds per beat gives the duration: 16 beats at tempo 120 last 8 seconds. The
    // result is rounded to the nearest whole frame.
    out.frames = static_cast<size_t>(std::llround(beats * beat * synth::kSampleRate));

    // The score: every voice of every chord as a note of its own, seeded in the order it was written.
    auto score = std::make_shared<MusicScore>();
    score->frames = static_cast<int64_t>(out.frames);
    score->channels = out.channels;
    // Maps each instrument to its index in the score. The sounds are copied there, so the score
    // does not depend on the local instrument map after returning.
    std::map<const Instrument*, size_t> soundOf;
    for (auto& [name, ins] : instruments) {
        soundOf[&ins] = score->sounds.size();
        score->sounds.push_back(ins.sound);
    }
    uint32_t counter = 0;
    for (const Placed& p : placed) {
        // Dividing by the square root of the note count keeps chords from growing much louder than
        // single notes: each note of a four-note chord plays at half gain.
        const float chord = p.freqs.size() > 1 ? 1.0f / std::sqrt(static_cast<float>(p.freqs.size())) : 1.0f;
        // A hit has no frequencies but still needs one note, which is written with frequency 0.
        const size_t voices = std::max<size_t>(1, p.freqs.size());
        for (size_t v = 0; v < voices; ++v) {
            synth::Note note;
            note.start = p.start * beat;
            // The gate shortens the sounding part, not the spacing: one beat at tempo 120 with
            // gate 0.9 is held for 0.45 seconds.
            note.hold = static_cast<float>(p.length * beat * p.instrument->gate);
            note.freq = p.freqs.empty() ? 0 : p.freqs[v];
            note.gain = p.gain * chord;
            // The multiplier is odd, so the seeds stay distinct even when the 32-bit product
            // wraps. They follow placement order, so inserting a note changes the seed of every
            // note placed after it.
            note.seed = seed + 104729u * ++counter;
            score->notes.push_back({soundOf[p.instrument], note});
        }
    }

    // Mixes in written order, before the sort below; float sums depend on order, so swapping the
    // two steps could change the samples slightly.
    if (render) {
        out.samples.assign(out.frames * out.channels, 0.0f);
        for (const MusicScore::Played& n : score->notes)
            synth::RenderNote(score->sounds[n.sound], n.note, out.samples, out.channels, out.loop);
    }
    // Notes were added track by track, so their starts jump back at each new track. The stable
    // sort puts them in time order and keeps simultaneous notes as written; seeds are already
    // fixed and do not change.
    std::stable_sort(score->notes.begin(), score->notes.end(),
                     [](const MusicScore::Played& a, const MusicScore::Played& b) { return a.note.start < b.note.start; });
    out.score = std::move(score);
    return out;
}

}  // namespace tw::recipe
