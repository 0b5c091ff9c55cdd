#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicScore.h"

namespace tw {

// A score played a stretch at a time: only the notes sounding now are alive, so a piece of any length
// costs a few kilobytes instead of its whole samples. The samples equal a whole render of the score,
// except that the first pass of a loop starts without the tail of its last notes.
class MusicStream final : public SampleStream {
public:
    // `scale` multiplies every sample (the recipe's normalisation); `fadeFrames` fades the last frames
    // of a piece that does not loop, so that it ends without a click.
    MusicStream(std::shared_ptr<const MusicScore> score, float scale, bool loop, int fadeFrames = 0);

    void Read(int16_t* out, int frames) override;

    // Largest absolute sample of one pass, unscaled: what normalisation needs, measured a stretch at a time.
    static float Peak(std::shared_ptr<const MusicScore> score);
    // The same measure taken a part at a time, for a caller that cannot wait for the whole piece.
    class PeakMeter {
    public:
        explicit PeakMeter(std::shared_ptr<const MusicScore> score);
        // Measures at most `frames` more frames; true once the whole pass is measured.
        bool Measure(int64_t frames);
        float peak() const { return peak_; }

    private:
        int64_t length_ = 0;  // frames of one pass
        int64_t measured_ = 0;
        std::unique_ptr<MusicStream> stream_;
        float peak_ = 0;
    };

private:
    // The next `frames` frames, unscaled, in mix_.
    void Mix(int frames);

    std::shared_ptr<const MusicScore> score_;
    float scale_;
    bool loop_;
    int fadeFrames_;
    int64_t cursor_ = 0;     // frames made so far
    int64_t passStart_ = 0;  // frame at which the current pass of the piece began
    size_t next_ = 0;        // first note of the current pass not yet started
    std::vector<std::unique_ptr<synth::NoteVoice>> sounding_;
    std::vector<float> mix_;
};

}  // namespace tw
