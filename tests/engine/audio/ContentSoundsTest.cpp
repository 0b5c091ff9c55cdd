// Every sound the game ships must load, sit just under full scale and sound where it should.
// Set TAPWALK_SOUND_RENDER_DIR to also write each clip there as a WAV file for listening and measuring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/SoundRecipe.h"

namespace tw {
namespace {

// Longest run of frames quieter than -50 dBFS on every channel, in seconds.
double LongestQuiet(const AudioClip& clip, int64_t from, int64_t to) {
    const int c = clip.channels();
    int64_t run = 0, longest = 0;
    for (int64_t i = from; i < to; ++i) {
        bool quiet = true;
        for (int k = 0; k < c; ++k) quiet = quiet && std::fabs(clip.Sample(i * c + k)) < 0.00316f;
        run = quiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest) / clip.frequency();
}

TEST(ContentSounds, EveryClipLoadsAndSoundsRight) {
    const std::filesystem::path folder = AudioClipLibrary::Content().folder();
    const char* renderDir = std::getenv("TAPWALK_SOUND_RENDER_DIR");
    if (renderDir) std::filesystem::create_directories(renderDir);
    AudioClipLibrary library(folder);
    const auto names = library.Names();
    ASSERT_FALSE(names.empty()) << folder;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        AudioClip clip;
        for (const char* ext : {".json", ".wav"}) {
            if (std::filesystem::exists(folder / (name + ext))) {
                ASSERT_NO_THROW(clip = LoadClipFile(folder / (name + ext)));
            }
        }
        if (renderDir) WriteWav(std::filesystem::path(renderDir) / (name + ".wav"), clip);
        const float peakDb = 20 * std::log10(clip.Peak());
        EXPECT_LT(peakDb, -1.0f);
        EXPECT_GT(peakDb, -9.0f);
        EXPECT_GT(20 * std::log10(clip.Rms()), -40.0f);
        // It starts at once and has no hole longer than a breath in it.
        const int64_t frames = clip.samplesPerChannel();
        EXPECT_LT(LongestQuiet(clip, 0, std::min<int64_t>(frames, clip.frequency() / 50)), 0.02);
        EXPECT_LT(LongestQuiet(clip, 0, frames * 9 / 10), 0.35);
    }
}

}  // namespace
}  // namespace tw
