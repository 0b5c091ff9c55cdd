/*
 * Drives an AudioEngine by hand on its null device and reads the samples it renders into a capture
 * buffer. The test clips hold one constant level, so group volumes, mute and overlapping voices
 * appear directly as numbers, while timing is checked by advancing until a voice ends. Clips that
 * render their samples late are tested with a background thread, on the frame loop and with nobody
 * listening. The remaining tests cover the decibel conversion, the fallback when no sound device
 * opens and the ring that passes commands between threads.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <future>
#include <thread>

#include "engine/audio/CommandRing.h"
#include "engine/core/Log.h"
#include "tests/support/ThreadingMode.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A constant signal makes every gain readable straight off the output.
AudioClipPtr Flat(float seconds, float level = 0.25f, int rate = AudioEngine::OutputRate) {
    // Rounded, so that float error in the product cannot cost a sample.
    std::vector<float> samples(static_cast<size_t>(std::lround(seconds * rate)), level);
    return std::make_shared<const AudioClip>("flat", std::move(samples), 1, rate);
}

class AudioEngineTest : public ::testing::Test {
protected:
    // The capture also makes the engine count as heard; without it, a null device does not get
    // lazy clips rendered.
    void SetUp() override { engine.SetCapture(&out); }

    // Left channel of the last rendered frame.
    float Last() const { return out.empty() ? 0 : out[out.size() - 2]; }
    // Seconds of frames until the voice stops playing.
    double PlayedFor(Voice v, double limit = 10) {
        double t = 0;
        // The limit turns a voice that never ends into a wrong length instead of a hang. The
        // result is a whole number of frames, so callers allow a difference of one frame.
        while (engine.IsPlaying(v) && t < limit) {
            engine.Advance(kFrame);
            t += kFrame;
        }
        return t;
    }

    AudioEngine engine;
    std::vector<float> out;
};

TEST(AudioDecibels, ConvertToGain) {
    struct Case {
        float db, gain;
    } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {6.0206f, 2}, {-79, 1.122e-4f}, {-80, 0}, {-200, 0}};
    for (const Case& c : cases) {
        // The tolerance is 0.1 % of the gain plus a small fixed part, which leaves the cases with
        // gain 0 something to compare within. At -79 dB the formula still applies, 10^(-79/20) =
        // 1.122e-4, while -80 dB and below give exactly 0.
        EXPECT_NEAR(AudioEngine::DecibelsToGain(c.db), c.gain, c.gain * 1e-3f + 1e-7f) << c.db << " dB";
    }
    // Silence has no finite value in decibels, so the lowest one is returned.
    EXPECT_FLOAT_EQ(AudioEngine::GainToDecibels(0), AudioEngine::MinDecibels);
    EXPECT_NEAR(AudioEngine::GainToDecibels(0.5f), -6.0206f, 1e-3f);
}

TEST_F(AudioEngineTest, ExposedGroupVolumeScalesItsVoicesOnly) {
    const int effects = engine.AddGroup("Sound Effect");
    const int music = engine.AddGroup("Music");
    ASSERT_TRUE(engine.ExposeParameter("Sound Effect Volume", effects));
    ASSERT_TRUE(engine.ExposeParameter("Music Volume", music));
    Voice fx = engine.Play(Flat(2), {.group = effects});
    engine.Advance(0.1);
    EXPECT_NEAR(Last(), 0.25f, 1e-5f);

    // -6.0206 dB is half the gain, which takes the level from 0.25 to 0.125.
    EXPECT_TRUE(engine.SetFloat("Sound Effect Volume", -6.0206f));
    engine.Advance(0.1);  // past the 5 ms fade
    EXPECT_NEAR(Last(), 0.125f, 1e-4f);
    float db = 0;
    EXPECT_TRUE(engine.GetFloat("Sound Effect Volume", db));
    EXPECT_FLOAT_EQ(db, -6.0206f);

    EXPECT_TRUE(engine.SetFloat("Sound Effect Volume", -80));
    engine.Advance(0.1);
    // Exactly zero, not merely quiet, because -80 dB counts as silence.
    EXPECT_EQ(Last(), 0.0f);
    EXPECT_TRUE(engine.IsPlaying(fx));  // silenced, not stopped

    Voice tune = engine.Play(Flat(2, 0.1f), {.group = music});
    engine.Advance(0.1);
    // The effects are still silent, so 0.1 is the music alone; with them back at 0 dB the sum is
    // 0.25 + 0.1 = 0.35.
    EXPECT_NEAR(Last(), 0.1f, 1e-5f);
    EXPECT_TRUE(engine.SetFloat("Sound Effect Volume", 0));
    engine.Advance(0.1);
    EXPECT_NEAR(Last(), 0.35f, 1e-4f);
    (void)tune;

    // An unknown name is refused by both calls, whereas a value out of range is accepted and
    // limited.
    EXPECT_FALSE(engine.SetFloat("Voice Volume", 0));
    EXPECT_FALSE(engine.GetFloat("Voice Volume", db));
    EXPECT_TRUE(engine.SetFloat("Music Volume", 500));  // clamped
    EXPECT_TRUE(engine.GetFloat("Music Volume", db));
    EXPECT_FLOAT_EQ(db, AudioEngine::MaxDecibels);
}

TEST_F(AudioEngineTest, ChildGroupGainIncludesParents) {
    const int ui = engine.AddGroup("Ui");
    const int clicks = engine.AddGroup("Clicks", ui);
    // Group names are unique, and a second "Ui" gets -1 instead of an index.
    EXPECT_EQ(engine.AddGroup("Ui"), -1);
    engine.SetGroupVolume(ui, -6.0206f);
    engine.SetGroupVolume(clicks, -6.0206f);
    // Gains multiply down the chain: 0.5 × 0.5 = 0.25, which brings the 0.8 signal below to 0.2.
    EXPECT_NEAR(engine.GroupGain(clicks), 0.25f, 1e-4f);
    engine.Play(Flat(1, 0.8f), {.group = clicks});
    engine.Advance(0.05);
    EXPECT_NEAR(Last(), 0.2f, 1e-4f);
}

TEST_F(AudioEngineTest, PitchChangesPlaybackLength) {
    struct Case {
        float pitch;
        double seconds;
    } cases[] = {{1, 1}, {2, 0.5}, {0.5, 2}, {1.2f, 1 / 1.2}};
    for (const Case& c : cases) {
        Voice v = engine.Play(Flat(1), {.pitch = c.pitch});
        // A clip of 1 s lasts 1 / pitch seconds, so pitch 0.5 takes 2 s. The end is noticed only
        // at a frame boundary, hence the tolerance of one frame.
        EXPECT_NEAR(PlayedFor(v), c.seconds, kFrame + 1e-9) << "pitch " << c.pitch;
    }
    // A clip recorded at half the output rate still lasts its own length.
    Voice half = engine.Play(Flat(1, 0.25f, 22050));
    EXPECT_NEAR(PlayedFor(half), 1.0, kFrame + 1e-9);
    // Pitch changed while playing takes effect from there on: 0.5 s at 1, the other half at 2.
    Voice v = engine.Play(Flat(1));
    engine.Advance(0.5);
    engine.SetPitch(v, 2);
    EXPECT_NEAR(PlayedFor(v), 0.25, kFrame + 1e-9);
}

TEST_F(AudioEngineTest, OneShotsOverlapAndEndOnTheirOwn) {
    AudioClipPtr clip = Flat(0.5f);
    Voice first = engine.Play(clip);
    engine.Advance(0.25);
    Voice second = engine.Play(clip);
    engine.Advance(0.1);
    EXPECT_TRUE(engine.IsPlaying(first));
    EXPECT_TRUE(engine.IsPlaying(second));
    EXPECT_EQ(engine.ActiveVoiceCount(), 2);
    // At 0.35 s both voices sound, each at 0.25.
    EXPECT_NEAR(Last(), 0.5f, 1e-5f);  // the two add up
    // Now 0.55 s have passed: the first voice ended at 0.5 s, and the second, begun at 0.25 s, is
    // 0.3 s in.
    engine.Advance(0.2);
    EXPECT_FALSE(engine.IsPlaying(first));
    EXPECT_TRUE(engine.IsPlaying(second));
    EXPECT_NEAR(Last(), 0.25f, 1e-5f);
    engine.Advance(0.25);
    EXPECT_FALSE(engine.IsPlaying(second));
    EXPECT_EQ(engine.ActiveVoiceCount(), 0);
}

TEST_F(AudioEngineTest, PauseHoldsThePlaceAndResumeContinues) {
    Voice v = engine.Play(Flat(1));
    engine.Advance(0.4);
    engine.Pause(v);
    // A paused voice is not playing but remains active, so its handle can still be resumed.
    EXPECT_FALSE(engine.IsPlaying(v));
    EXPECT_TRUE(engine.IsPaused(v));
    engine.Advance(0.1);  // the 5 ms fade-out still moves it a little
    const float held = engine.Time(v);
    engine.Advance(2);
    EXPECT_FLOAT_EQ(engine.Time(v), held);
    EXPECT_EQ(Last(), 0.0f);
    EXPECT_TRUE(engine.IsActive(v));

    engine.Resume(v);
    EXPECT_TRUE(engine.IsPlaying(v));
    // What is left is the clip's 1 s less the place it was held at; the two seconds spent paused
    // do not count.
    EXPECT_NEAR(PlayedFor(v), 1 - held, kFrame + 1e-9);
}

TEST_F(AudioEngineTest, StopLoopAndMute) {
    Voice loop = engine.Play(Flat(0.5f), {.loop = true});
    engine.Advance(1.3);
    EXPECT_TRUE(engine.IsPlaying(loop));
    // Time is measured within the current pass: 1.3 s are two passes of 0.5 s and 0.3 s of the
    // third, which leaves 0.2 s to play once looping is off.
    EXPECT_NEAR(engine.Time(loop), 0.3, 1e-3);
    engine.SetLoop(loop, false);  // finishes the pass it is on
    EXPECT_NEAR(PlayedFor(loop), 0.2, kFrame + 1e-9);

    Voice muted = engine.Play(Flat(1), {.mute = true});
    engine.Advance(0.5);
    EXPECT_TRUE(engine.IsPlaying(muted));
    EXPECT_EQ(Last(), 0.0f);
    engine.SetMute(muted, false);
    engine.Advance(0.1);
    EXPECT_NEAR(Last(), 0.25f, 1e-5f);
    // Time ran on while muted, so after 0.5 s silent and 0.1 s audible, 0.4 s of the clip remain.
    EXPECT_NEAR(PlayedFor(muted), 0.4, kFrame + 1e-9);

    Voice stopped = engine.Play(Flat(1));
    engine.Advance(0.1);
    engine.Stop(stopped);
    // Stop shows in IsPlaying at once, before any audio is rendered; the output and the voice
    // count are checked after the next advance.
    EXPECT_FALSE(engine.IsPlaying(stopped));
    engine.Advance(0.1);
    EXPECT_EQ(Last(), 0.0f);
    EXPECT_EQ(engine.ActiveVoiceCount(), 0);
    engine.Stop(stopped);  // stale handles are harmless
    engine.Resume(stopped);
    EXPECT_FALSE(engine.IsPlaying(stopped));
    // A default Voice refers to nothing and may be asked about all the same.
    EXPECT_FALSE(engine.IsPlaying(Voice{}));
}

TEST_F(AudioEngineTest, NullDeviceKeepsTimeToTheFrame) {
    EXPECT_TRUE(engine.UsesNullDevice());
    Voice v = engine.Play(Flat(1));
    for (int i = 0; i < 59; ++i) engine.Advance(kFrame);
    EXPECT_TRUE(engine.IsPlaying(v));
    // One frame is 44100 / 60 = 735 samples, and after 59 of them the position may be off by one
    // sample at most.
    EXPECT_NEAR(engine.Time(v), 59 * kFrame, 1.0 / AudioEngine::OutputRate);
    engine.Advance(kFrame);  // frame fractions add up: exactly 44100 frames after 60 frames
    EXPECT_FALSE(engine.IsPlaying(v));
    // The output is stereo, two floats for each sample frame, so one second gives twice the output
    // rate.
    EXPECT_EQ(out.size(), 2u * AudioEngine::OutputRate);
}

TEST_F(AudioEngineTest, KeepsTheClipAliveUntilTheVoiceLetsGo) {
    auto clip = Flat(0.2f);
    std::weak_ptr<const AudioClip> watch = clip;
    // Moved in, so the test keeps no reference of its own and the weak pointer shows when the
    // engine drops the clip.
    engine.Play(std::move(clip));
    engine.Advance(0.1);
    EXPECT_FALSE(watch.expired());
    engine.Advance(0.2);
    EXPECT_TRUE(watch.expired());
}

// A clip still being rendered starts late rather than holding up the frame, with whatever was asked
// of its voice in the meantime; stopped before it is ready, it never sounds.
TEST_F(AudioEngineTest, VoiceOfALazyClipStartsOnceItIsRendered) {
    std::promise<void> release;
    // A shared future can be copied into each clip's function, so a single set_value lets both of
    // them go.
    std::shared_future<void> gate = release.get_future().share();
    auto lazy = [&](float level) {
        return std::make_shared<const AudioClip>("lazy", 1, AudioEngine::OutputRate, AudioEngine::OutputRate,
                                                 [gate, level] {
                                                     // Blocks the rendering until the test opens the
                                                     // gate, which keeps the clip unready for as long as
                                                     // the checks need.
                                                     gate.wait();
                                                     return AudioClip::Pcm(AudioEngine::OutputRate,
                                                                           AudioClip::ToPcm(level));
                                                 });
    };
    const AudioClipPtr clip = lazy(0.5f);
    Voice v = engine.Play(clip);
    Voice dropped = engine.Play(lazy(0.25f));
    engine.SetVolume(v, 0.5f);
    engine.Stop(dropped);
    engine.Advance(0.2);
    // A waiting voice already counts as playing, but its time stays at 0 and it adds nothing to
    // the output. The one that was stopped is given up without waiting for its clip.
    EXPECT_TRUE(engine.IsPlaying(v));
    EXPECT_FALSE(engine.IsActive(dropped));
    EXPECT_EQ(engine.Time(v), 0.0f);
    EXPECT_EQ(Last(), 0.0f);

    release.set_value();
    // Rendering happens on another thread, so this waits in real time, for about a second (500 × 2
    // ms) before giving up.
    for (int i = 0; i < 500 && !clip->Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(clip->Ready());
    engine.Advance(0.2);
    // The clip's level of 0.5 times the voice's volume of 0.5 gives 0.25.
    EXPECT_NEAR(Last(), 0.25f, 1e-4f);  // the volume set while it waited
    EXPECT_NEAR(engine.Time(v), 0.2, 1e-3);
    // The wait took nothing off the clip: 0.2 s of its 1 s have been played, so 0.8 s remain.
    EXPECT_NEAR(PlayedFor(v), 0.8, kFrame + 1e-9);
}

// Single-threaded, a lazy clip is rendered on the frame loop after the frame that played it, and its
// voice starts at the next advance, as when a thread renders it within a frame.
TEST_F(AudioEngineTest, SingleThreadedALazyClipRendersAfterTheFrame) {
    // Chosen before Play, since playing the clip is what leads to its rendering being queued.
    test::ThreadingScope mode(test::Threading::FrameLoop);
    int renders = 0;
    auto clip = std::make_shared<const AudioClip>("lazy", 1, AudioEngine::OutputRate, AudioEngine::OutputRate,
                                                  [&renders] {
                                                      ++renders;
                                                      return AudioClip::Pcm(AudioEngine::OutputRate,
                                                                            AudioClip::ToPcm(0.5f));
                                                  });
    Voice v = engine.Play(clip);
    engine.Advance(kFrame);
    EXPECT_FALSE(clip->Ready());
    EXPECT_EQ(Last(), 0.0f);
    // Advance has queued or left queued one piece of work without running it, so the frame itself
    // is not held up.
    EXPECT_EQ(Background::PendingFrameWork(), 1u);
    // Takes the place of the frame loop, which runs such work after a frame.
    Background::RunFrameWork();
    EXPECT_TRUE(clip->Ready());
    engine.Advance(kFrame);
    EXPECT_TRUE(engine.IsPlaying(v));
    EXPECT_NEAR(Last(), 0.5f, 1e-4f);
    EXPECT_EQ(renders, 1);
}

// Nobody hears a null device without a capture: a clip that is not rendered yet starts at once, keeps
// time frame by frame as any other, and is never rendered for it.
TEST(AudioEngineUnheard, UnrenderedClipPlaysSilentlyOnTime) {
    // Built here and not taken from the fixture, whose capture would make the engine heard.
    AudioEngine engine;
    bool rendered = false;
    // The length is known up front: two channels of OutputRate / 2 frames are 0.5 s, so the voice
    // can be timed without any samples.
    auto clip = std::make_shared<const AudioClip>("lazy", 2, AudioEngine::OutputRate, AudioEngine::OutputRate / 2,
                                                  [&rendered] {
                                                      rendered = true;
                                                      return AudioClip::Pcm(AudioEngine::OutputRate, 0);
                                                  });
    Voice v = engine.Play(clip);
    // Fifteen frames are 0.25 s, half the clip; the fifteen that follow bring it to its end.
    for (int i = 0; i < 15; ++i) engine.Advance(kFrame);
    EXPECT_TRUE(engine.IsPlaying(v));
    EXPECT_NEAR(engine.Time(v), 0.25, 1e-4);
    for (int i = 0; i < 15; ++i) engine.Advance(kFrame);
    EXPECT_FALSE(engine.IsPlaying(v));
    EXPECT_FALSE(rendered);
    EXPECT_FALSE(clip->Ready());
}

TEST(AudioDevice, FallsBackToNullWithOneLogLine) {
    LogCapture log;
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer getenv returned. From then on the old
    // pointer only tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The inner block destroys the engine before the variable is put back.
        AudioEngine engine(AudioEngine::Device::Sdl);
        EXPECT_TRUE(engine.UsesNullDevice());
        Voice v = engine.Play(Flat(0.1f));
        // The null device still keeps time, so the 0.1 s clip has ended after 0.2 s.
        engine.Advance(0.2);
        EXPECT_FALSE(engine.IsPlaying(v));
    }
    if (old) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        // A variable that was not set is removed, because an empty value is not the same as none.
        unsetenv("SDL_AUDIODRIVER");
    }
    // Fatal, because the next line reads the first entry. It comes after the variable is restored,
    // so a failure here cannot leave it changed for later tests.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("sound device"), std::string::npos);
}

TEST(CommandRing, DeliversInOrderAcrossThreads) {
    // Being static, the ring can be used in the consumer's lambda without a capture.
    static CommandRing<uint32_t, 256> ring;
    // With 256 places, the ring is gone round about 781 times, so wrapping is tested as well as
    // order.
    constexpr uint32_t kCount = 200000;
    std::thread consumer([] {
        uint32_t expected = 0, v = 0;
        while (expected < kCount) {
            // Pop returns false on an empty ring, and the loop simply tries again.
            if (ring.Pop(v)) {
                ASSERT_EQ(v, expected);
                ++expected;
            }
        }
    });
    for (uint32_t i = 0; i < kCount;) {
        // A full ring refuses the value and i stays put, so the same number is offered again and
        // none is skipped.
        if (ring.Push(i)) ++i;
    }
    consumer.join();
    // Read after the join, when both sides are done and the consumer has taken all the values.
    EXPECT_EQ(ring.Size(), 0u);
}

}  // namespace
}  // namespace tw
