// Music is played from a stream made just ahead of the mixer instead of its whole samples: the stream
// must sound exactly like the whole render, keep going past what its ring holds, and never make the
// game wait or hang when the piece cannot be played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/StreamFeeder.h"
#include "engine/core/Log.h"
#include "tests/support/ThreadingMode.h"

namespace tw {
namespace {

// Two instruments, a chord, a noise hit and long releases that run over the end of the piece.
std::string Tune(bool loop, bool normalize) {
    return std::string(R"({"type": "music", "tempo": 150, "channels": 2, "loop": )") + (loop ? "true" : "false") +
           (normalize ? "" : R"(, "normalize": false)") + R"(,
        "instruments": {
          "lead": {"wave": "square", "duty": 0.3, "gate": 0.7, "pan": -0.4, "envelope": {"release": 0.6},
                   "filter": {"type": "lowpass", "cutoff": 3000, "cutoffEnd": 800}},
          "drum": {"noise": "pink", "gain": 0.5, "envelope": {"decay": 0.1, "sustain": 0, "release": 0.05}}},
        "patterns": {"a": "C5 E5+G5 - A4 | C6:2 . G5:0.5 F5:1.5", "d": "x . x x | . x x . x"},
        "tracks": [{"instrument": "lead", "play": ["a*2"]}, {"instrument": "drum", "play": ["d*2"]}]})";
}

// Reads `frames` frames from the stream in uneven stretches, as a ring fills.
std::vector<int16_t> ReadStream(SampleStream& stream, int channels, int64_t frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    static constexpr int kStretches[] = {1000, 2048, 1, 4093, 333};
    int64_t at = 0;
    for (size_t k = 0; at < frames; ++k) {
        const int n = static_cast<int>(std::min<int64_t>(kStretches[k % 5], frames - at));
        stream.Read(out.data() + at * channels, n);
        at += n;
    }
    return out;
}

int LargestDifference(const int16_t* a, const int16_t* b, size_t count) {
    int worst = 0;
    for (size_t i = 0; i < count; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

TEST(MusicStream, SoundsLikeTheWholeRender) {
    struct Case {
        bool loop, normalize;
    };
    for (Case c : {Case{false, true}, Case{false, false}, Case{true, false}}) {
        SCOPED_TRACE(std::string(c.loop ? "loop" : "once") + (c.normalize ? ", normalised" : ""));
        const std::string json = Tune(c.loop, c.normalize);
        const AudioClip whole = SynthesizeClip(json, "tune", "tune.json");
        const AudioClip lazy = SynthesizeClipLazily(json, "tune", "tune.json");
        ASSERT_TRUE(lazy.Streams());
        const int64_t frames = whole.samplesPerChannel();
        const size_t samples = static_cast<size_t>(frames) * 2;
        const std::vector<int16_t> streamed = ReadStream(*lazy.OpenStream(c.loop), 2, 2 * frames);
        EXPECT_FALSE(lazy.Ready());  // streaming never renders the clip whole
        if (c.loop) {
            // The second pass carries the first one's tails, as a whole loop wraps them to its start.
            EXPECT_LE(LargestDifference(streamed.data() + samples, whole.pcm().data(), samples), 1);
        } else {
            EXPECT_LE(LargestDifference(streamed.data(), whole.pcm().data(), samples), 1);
            EXPECT_TRUE(std::all_of(streamed.begin() + static_cast<std::ptrdiff_t>(samples), streamed.end(),
                                    [](int16_t s) { return s == 0; }));
        }
    }
}

class StreamedVoiceTest : public ::testing::Test {
protected:
    void SetUp() override { engine.SetCapture(&out); }
    AudioEngine engine;
    std::vector<float> out;
};

// Heard through the mixer for longer than a ring holds, a looping piece plays on seamlessly.
TEST_F(StreamedVoiceTest, PlaysOnPastWhatItsRingHoldsAndReportsTimeWithinThePiece) {
    const std::string json = Tune(true, false);
    const AudioClip whole = SynthesizeClip(json, "tune", "tune.json");
    auto clip = std::make_shared<const AudioClip>(SynthesizeClipLazily(json, "tune", "tune.json"));
    const Voice v = engine.Play(clip, {.volume = 0.5f, .loop = true});  // below the limiter
    const double piece = clip->length();
    const int64_t frames = clip->samplesPerChannel();
    ASSERT_GT(2 * frames, static_cast<int64_t>(StreamRing::kFrames));
    for (double t = 0; t < 2.5 * piece; t += 1.0 / 60) engine.Advance(1.0 / 60);
    EXPECT_TRUE(engine.IsPlaying(v));
    EXPECT_NEAR(engine.Time(v), 0.5 * piece, 0.02);
    EXPECT_FALSE(clip->Ready());

    ASSERT_GE(out.size(), static_cast<size_t>(4 * frames));
    int worst = 0;  // the second pass against the whole render, 16-bit steps
    for (int64_t i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch)
            worst = std::max(worst, static_cast<int>(std::lround(std::fabs(2 * out[2 * (frames + i) + ch] * 32768.0f -
                                                                            whole.pcm()[2 * i + ch]))));
    EXPECT_LE(worst, 2);
    engine.Stop(v);
    engine.Advance(0.1);
    EXPECT_EQ(engine.ActiveVoiceCount(), 0);
}

// A piece that cannot be played is reported once and its voice keeps time silently, ending as it would.
TEST_F(StreamedVoiceTest, APieceThatRendersSilencePlaysSilentlyAndSaysWhy) {
    LogCapture log;
    auto clip = std::make_shared<const AudioClip>(SynthesizeClipLazily(
        R"({"type": "music", "tempo": 120, "loop": false, "instruments": {"i": {"wave": "sine"}},
            "patterns": {"p": "C4 D4 E4 F4"}, "tracks": [{"instrument": "i", "gain": 0, "play": ["p"]}]})",
        "quiet", "sounds/quiet.json"));
    const Voice v = engine.Play(clip);
    engine.Advance(0.5);
    EXPECT_TRUE(engine.IsPlaying(v));
    EXPECT_TRUE(log.Contains("sounds/quiet.json: the recipe renders silence"));
    engine.Advance(0.6);
    EXPECT_FALSE(engine.IsActive(v));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));
}

// Single-threaded, a piece is measured a part per call: opening it takes several calls (one a frame)
// and then streams exactly what opening it at once streams.
TEST(MusicStream, SingleThreadedOpeningIsSpreadOverCallsAndStreamsTheSame) {
    const std::string json = Tune(false, true);
    const AudioClip atOnce = SynthesizeClipLazily(json, "tune", "tune.json");
    const std::vector<int16_t> expected = ReadStream(*atOnce.OpenStream(false), 2, 8192);
    test::ThreadingScope mode(test::Threading::FrameLoop);
    const AudioClip spread = SynthesizeClipLazily(json, "tune", "tune.json");
    int calls = 1;
    std::unique_ptr<SampleStream> stream;
    while (!(stream = spread.OpenStream(false)) && calls < 1000) ++calls;
    ASSERT_TRUE(stream);
    EXPECT_GT(calls, 5);
    EXPECT_EQ(ReadStream(*stream, 2, 8192), expected);
}

// With a sound device the feeder works in the background: single-threaded, after every frame, with
// no thread of its own. It opens the piece over a few frames, then fills each ring as far as the
// mixer has moved on.
TEST(StreamFeederSingleThreaded, FillsTheRingsAfterEveryFrame) {
    test::ThreadingScope mode(test::Threading::FrameLoop);
    const uint64_t threads = Background::ThreadsStarted();
    auto clip = std::make_shared<const AudioClip>(SynthesizeClipLazily(Tune(true, false), "tune", "tune.json"));
    StreamFeeder feeder(true);
    auto ring = feeder.Add(clip, true);
    EXPECT_FALSE(ring->Primed()) << "filled after the frame, not during it";
    int frames = 0;
    for (; frames < 1000 && !ring->Primed(); ++frames) Background::RunFrameWork();
    EXPECT_GT(frames, 1) << "the piece is measured over several frames";
    EXPECT_EQ(ring->written.load(), StreamRing::kFrames);
    ring->consumed.store(3 * StreamRing::kStretch);
    Background::RunFrameWork();
    EXPECT_EQ(ring->written.load(), StreamRing::kFrames + 3 * StreamRing::kStretch);
    EXPECT_EQ(Background::ThreadsStarted(), threads);
}

}  // namespace
}  // namespace tw
