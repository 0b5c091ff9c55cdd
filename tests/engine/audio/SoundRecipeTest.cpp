/*
 * Renders short sound recipes written as JSON and measures the resulting clips: length, channels,
 * peak, pitch and the tails of loops. Pitch is checked by counting cycles in a window of time,
 * which works because the recipes measured that way use plain sine waves. Other tests feed in
 * faulty recipes and look for the file and field in the error, compare lazy loading with eager
 * loading, and write a clip to WAV and read it back. The tests that need files make a folder in
 * the system's temporary directory and remove it at the end.
 */
#include "engine/audio/SoundRecipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace tw {
namespace {

// 10^(-3 / 20) = 0.70795. This is not the square root of one half, 0.70711; the 1e-4 tolerance
// used with it tells the two apart.
constexpr float kMinus3dB = 0.70795f;

// Zero crossings of the first channel, upward only: one per cycle of a clean tone.
int Cycles(const AudioClip& clip, float from, float to) {
    const auto& s = clip.pcm();
    const int c = clip.channels();
    int count = 0;
    // Starting one frame late keeps i - 1 at 0 or above when from is 0. The index counts frames,
    // and multiplying by c picks the first channel.
    for (int64_t i = static_cast<int64_t>(from * clip.frequency()) + 1; i < to * clip.frequency(); ++i) {
        // Below zero and then at or above zero counts a sample of exactly 0 once. A tone that
        // starts at 0 has no crossing there, so a count may come out one short.
        if (s[(i - 1) * c] < 0 && s[i * c] >= 0) ++count;
    }
    return count;
}

TEST(SoundRecipe, RendersTheLengthItAsksForWithoutClipping) {
    // The lengths follow from the recipes. Three repeats 0.2 s apart start the last one at 0.4 s,
    // and its 0.1 s ends at 0.5 s. An explicit length of 0.3 cuts a layer of 1 s, and a layer
    // starting at 0.6 s for 0.15 s sets the end at 0.75 s. Without "channels", layers give one
    // channel and music two.
    struct Case {
        const char* json;
        double seconds;
        int channels;
    } cases[] = {
        {R"({"layers": [{"wave": "sine", "note": "A4", "duration": 0.5}]})", 0.5, 1},
        {R"({"layers": [{"wave": "square", "freq": 300, "duration": 0.1, "gain": 3,
                          "repeat": {"count": 3, "interval": 0.2}}]})",
         0.5, 1},
        {R"({"length": 0.3, "channels": 2, "layers": [{"noise": "pink", "duration": 1, "pan": -0.5}]})", 0.3,
         2},
        {R"({"layers": [{"wave": "saw", "freq": 100, "duration": 0.2},
                        {"noise": "brown", "start": 0.6, "duration": 0.15, "gainDb": 12}]})",
         0.75, 1},
        // 8 beats at 120 bpm.
        {R"({"type": "music", "tempo": 120, "instruments": {"lead": {"wave": "triangle"}},
             "patterns": {"a": "C5 E5 G5 C6"}, "tracks": [{"instrument": "lead", "step": 1, "play": ["a*2"]}]})",
         4.0, 2},
    };
    for (const Case& c : cases) {
        const AudioClip clip = SynthesizeClip(c.json, "case", "case.json");
        EXPECT_EQ(clip.channels(), c.channels) << c.json;
        EXPECT_EQ(clip.frequency(), 44100);
        // The length may be off by one frame, as a clip holds whole frames.
        EXPECT_NEAR(clip.length(), c.seconds, 1.0 / 44100 + 1e-6) << c.json;
        // A gain of 3 or 12 dB ends at the same peak as no gain at all, because normalising comes
        // after the layers are mixed.
        EXPECT_NEAR(clip.Peak(), kMinus3dB, 1e-4f) << c.json;  // normalised to -3 dBFS peak
    }
    const AudioClip quiet = SynthesizeClip(
        R"({"normalize": -12, "layers": [{"wave": "sine", "duration": 0.1}]})", "quiet", "quiet.json");
    // The recipe's own target replaces the default: 10^(-12 / 20) = 0.2512.
    EXPECT_NEAR(quiet.Peak(), 0.2512f, 1e-4f);
}

TEST(SoundRecipe, PlaysThePitchesItNames) {
    const AudioClip a4 =
        SynthesizeClip(R"({"layers": [{"wave": "sine", "note": "A4", "duration": 1}]})", "a", "a.json");
    EXPECT_NEAR(Cycles(a4, 0, 1), 440, 1);
    // An exponential sweep from 200 to 800 Hz passes 400 Hz halfway.
    const AudioClip sweep = SynthesizeClip(
        R"({"layers": [{"wave": "sine", "freq": 200, "freqEnd": 800, "duration": 1, "envelope": {"release": 0}}]})",
        "s", "s.json");
    // The window is 0.1 s long and centred on the halfway point, so about 400 * 0.1 = 40 cycles
    // fall in it.
    EXPECT_NEAR(Cycles(sweep, 0.45f, 0.55f), 40, 2);
    // Repeats step the pitch: the third of three repeats an octave apart sounds at 4× the first.
    const AudioClip steps = SynthesizeClip(
        R"({"layers": [{"wave": "sine", "freq": 100, "duration": 0.5, "repeat": {"count": 3, "interval": 0.5, "pitch": 12}}]})",
        "r", "r.json");
    // The repeats sound at 100, 200 and 400 Hz, and the third runs from 1.0 to 1.5 s. The window
    // of 0.4 s stays clear of both its ends and holds 400 * 0.4 = 160 cycles.
    EXPECT_NEAR(Cycles(steps, 1.05f, 1.45f), 160, 2);
    // Music notes, transposed down an octave by the track.
    const AudioClip tune = SynthesizeClip(
        R"({"type": "music", "tempo": 60, "channels": 1, "instruments": {"i": {"wave": "sine", "gate": 1}},
            "patterns": {"p": "A5 . E5+A5"}, "tracks": [{"instrument": "i", "step": 1, "transpose": -12, "play": ["p"]}]})",
        "t", "t.json");
    // At tempo 60 a step of one beat lasts 1 s. A5 is 880 Hz, 12 semitones down is 440 Hz, and 0.8
    // s of that makes 352 cycles.
    EXPECT_NEAR(Cycles(tune, 0.1f, 0.9f), 352, 2);
    // The window opens 0.2 s into the rest, leaving time for the first note to die away, and
    // closes before the chord at 2 s.
    EXPECT_LT(Cycles(tune, 1.2f, 1.9f), 3);  // the rest
}

TEST(SoundRecipe, LoopsCarryTheirTailsAroundToTheStart) {
    // The piece is two beats of 1 s, a rest and then a note. With gate 0.5 the note is held until
    // 1.5 s and its release of 0.8 s runs to 2.3 s, which is 0.3 s past the end.
    const char* recipe = R"({"type": "music", "tempo": 60, "channels": 1, %LOOP%
        "instruments": {"i": {"wave": "sine", "gate": 0.5, "envelope": {"release": 0.8}}},
        "patterns": {"p": ". x"}, "tracks": [{"instrument": "i", "step": 1, "play": ["p"]}]})";
    auto render = [&](const std::string& loop) {
        std::string json = recipe;
        // The 6 is the length of "%LOOP%", so the placeholder disappears whole and the text stays
        // valid JSON even when loop is empty.
        json.replace(json.find("%LOOP%"), 6, loop);
        return SynthesizeClip(json, "l", "l.json");
    };
    // With no "loop" field a music recipe loops, so the empty string gives the looping version.
    const AudioClip looped = render("");
    const AudioClip once = render(R"("loop": false,)");
    // The first 0.2 s hold the release of the note that starts halfway.
    auto headPeak = [](const AudioClip& c) {
        float peak = 0;
        // 8820 frames are 0.2 s at 44100 Hz, which lies inside the 0.3 s that wrap around.
        for (int i = 0; i < 8820; ++i) peak = std::max(peak, std::fabs(c.Sample(i)));
        return peak;
    };
    EXPECT_GT(headPeak(looped), 0.01f);
    // Exactly 0 is expected because the piece opens with a rest, so only a wrapped tail could put
    // sound here.
    EXPECT_EQ(headPeak(once), 0.0f);
}

TEST(SoundRecipe, BadRecipesNameTheFileAndField) {
    // Unknown fields are refused, so a misspelling such as "relase" is an error and not a silent
    // default. List positions count from 0, but tokens in a pattern count from 1, so "Q4" in "C4
    // Q4" is token 2. A step lasts half a beat unless the track sets it: three notes run 1.5
    // beats, more than the 1 allowed.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"layers": [{"wave": "sine", "duration": "long"}]})",
         "bad.json: layers[0].duration: expected a number"},
        {R"({"layers": [{"wave": "sine", "duration": 1, "envelope": {"relase": 0.1}}]})",
         "bad.json: layers[0].envelope.relase: unknown field"},
        {R"({"layers": [{"duration": 1}]})", "bad.json: layers[0]: needs \"wave\""},
        {R"({"layers": [{"wave": "sine", "duration": 1}, {"wave": "sinus", "duration": 1}]})",
         "bad.json: layers[1].wave: \"sinus\" is not one of sine, square, triangle, saw"},
        {R"({"layers": [{"wave": "sine", "note": "H4", "duration": 1}]})",
         "layers[0].note: \"H4\" is not a note name"},
        {R"({"layers": [{"wave": "sine", "duration": 1, "filter": {"type": "lowpass"}}]})",
         "layers[0].filter.cutoff: missing"},
        {R"({"layers": [{"wave": "sine", "duration": 1, "gain": 0}]})",
         "bad.json: the recipe renders silence"},
        {R"({"layers": []})", "bad.json: layers: expected a non-empty list"},
        {R"({"layers": [{"wave": "sine", "duration": 1,}]})", "bad.json: not valid JSON"},
        {R"({"type": "music", "tempo": 100, "instruments": {"i": {"wave": "sine"}}, "patterns": {"p": "C4 Q4"},
             "tracks": [{"instrument": "i", "play": ["p"]}]})",
         "bad.json: patterns.p: token 2 \"Q4\": not a note"},
        {R"({"type": "music", "tempo": 100, "instruments": {"i": {"wave": "sine"}}, "patterns": {"p": "C4"},
             "tracks": [{"instrument": "i", "play": ["p", "q*2"]}]})",
         "bad.json: tracks[0].play[1]: no pattern named \"q\""},
        {R"({"type": "music", "tempo": 100, "instruments": {"i": {"wave": "sine"}}, "patterns": {"p": "C4"},
             "tracks": [{"instrument": "bass", "play": ["p"]}]})",
         "bad.json: tracks[0].instrument: no instrument named \"bass\""},
        {R"({"type": "music", "tempo": 100, "beats": 1, "instruments": {"i": {"wave": "sine"}}, "patterns": {"p": "C4 D4 E4"},
             "tracks": [{"instrument": "i", "play": ["p"]}]})",
         "bad.json: tracks[0]: runs 1.5 beats, longer than the piece's 1"},
        {R"({"type": "music", "tempo": 100, "instruments": {"i": {"wave": "sine"}}, "patterns": {"p": "C4 D4", "q": "C4"},
             "tracks": [{"instrument": "i", "play": ["p"]}, {"instrument": "i", "play": ["q"]}]})",
         "bad.json: tracks[1]: runs 0.5 beats but the longest track runs 1"},
    };
    for (const Case& c : cases) {
        try {
            SynthesizeClip(c.json, "bad", "bad.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AudioClipError& e) {
            // Only part of the text has to match, so some cases leave out the file name. The full
            // message is printed when the match fails.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A recipe loaded lazily is checked at once and renders exactly what the eager load renders.
TEST(SoundRecipe, LazyLoadChecksNowAndRendersTheSameLater) {
    const auto dir = std::filesystem::temp_directory_path() / "tapwalk-lazy-recipe-test";
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(dir / "tune.json") << R"({"type": "music", "tempo": 120, "instruments": {"lead": {"wave": "triangle"}},
        "patterns": {"a": "C5 E5 G5 -"}, "tracks": [{"instrument": "lead", "play": ["a*2"]}]})";
    std::ofstream(dir / "broken.json") << R"({"layers": [{"wave": "sine", "duration": 0.1, "relase": 1}]})";
    const AudioClip eager = LoadClipFile(dir / "tune.json");
    const AudioClip lazy = LoadClipFile(dir / "tune.json", true);
    EXPECT_FALSE(lazy.Ready());
    // The length is known before a single sample has been rendered.
    EXPECT_EQ(lazy.samplesPerChannel(), eager.samplesPerChannel());
    // Asking for the samples is what renders the lazy clip, so the check that it is not yet Ready
    // has to come before this line.
    EXPECT_EQ(lazy.pcm(), eager.pcm());
    EXPECT_TRUE(lazy.Ready());
    EXPECT_TRUE(lazy.RenderError().empty());
    // The misspelled field is found while loading, even with lazy set; a broken recipe does not
    // wait for its first use to fail.
    EXPECT_THROW(LoadClipFile(dir / "broken.json", true), AudioClipError);
    std::filesystem::remove_all(dir);
}

TEST(WavFile, RoundTripsAndRejectsWhatItCannotRead) {
    const auto dir = std::filesystem::temp_directory_path() / "tapwalk-wav-test";
    std::filesystem::create_directories(dir);
    // The pan makes the two channels differ, so a file that swapped or merged them would not
    // compare equal.
    const AudioClip clip = SynthesizeClip(
        R"({"channels": 2, "layers": [{"wave": "triangle", "freq": 330, "duration": 0.2, "pan": 0.7}]})",
        "tone", "tone.json");
    WriteWav(dir / "tone.wav", clip);
    const AudioClip back = LoadClipFile(dir / "tone.wav");
    // The name comes from the file name without its extension.
    EXPECT_EQ(back.name(), "tone");
    EXPECT_EQ(back.channels(), 2);
    EXPECT_EQ(back.pcm(), clip.pcm());  // clips are 16-bit, so the file keeps every sample

    std::ofstream(dir / "junk.wav") << "not audio";
    EXPECT_THROW(
        {
            try {
                LoadClipFile(dir / "junk.wav");
            } catch (const AudioClipError& e) {
                // The inner catch checks the text and throws the same exception on, so that
                // EXPECT_THROW can still check its type.
                EXPECT_NE(std::string(e.what()).find("junk.wav: not a RIFF/WAVE file"), std::string::npos);
                throw;
            }
        },
        AudioClipError);
    // A file that does not exist gives the same exception type as one with bad content, so a
    // caller needs only one handler.
    EXPECT_THROW(LoadClipFile(dir / "missing.json"), AudioClipError);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw
