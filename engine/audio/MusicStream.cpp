/*
 * Turns a score into PCM a stretch at a time, keeping alive only the voices that sound now. Read
 * calls Mix, which starts the notes that are due, adds their voices into mix_ and advances
 * cursor_; Read then scales and converts. Calls continue one another, so a stream only moves
 * forward. PeakMeter drives a stream of its own through Mix to find the unscaled peak.
 */
#include "engine/audio/MusicStream.h"

#include <algorithm>
#include <cmath>

namespace tw {

MusicStream::MusicStream(std::shared_ptr<const MusicScore> score, float scale, bool loop, int fadeFrames)
    : score_(std::move(score)), scale_(scale), loop_(loop), fadeFrames_(std::max(0, fadeFrames)) {}

void MusicStream::Mix(int frames) {
    const MusicScore& score = *score_;
    const int channels = score.channels;
    mix_.assign(static_cast<size_t>(frames) * channels, 0.0f);
    const int64_t from = cursor_, until = cursor_ + frames;
    cursor_ = until;
    if (score.frames <= 0) return;
    if (!loop_ && from >= score.frames) {  // over: silence
        sounding_.clear();
        return;
    }

    // Start every note that begins before this stretch ends, passing on to the next pass of a loop.
    for (;;) {
        // A loop moves passStart_ on by whole passes: with 1000 frames a pass and a stretch ending
        // at 2500, passes begin at 1000 and 2000, and the one at 3000 waits.
        if (next_ == score.notes.size()) {
            if (!loop_ || passStart_ + score.frames >= until) break;
            passStart_ += score.frames;
            next_ = 0;
            continue;
        }
        const MusicScore::Played& n = score.notes[next_];
        if (passStart_ + std::llround(n.note.start * synth::kSampleRate) >= until) break;
        sounding_.push_back(std::make_unique<synth::NoteVoice>(score.sounds[n.sound], n.note, channels, passStart_));
        ++next_;
    }
    for (auto& voice : sounding_) voice->Render(mix_.data(), from, frames);
    std::erase_if(sounding_, [&](const auto& voice) { return voice->endFrame() <= until; });

    if (loop_) return;
    // A piece played once stops at its end, as a whole render cuts its last notes there.
    for (int64_t f = std::max(from, score.frames - fadeFrames_); f < until; ++f) {
        // The last frame has left 0 and so gain 0; anything past the end goes negative and is
        // silenced, which also keeps a zero fadeFrames_ from dividing.
        const int64_t left = score.frames - 1 - f;  // frames still to come
        const float g = left < 0 ? 0.0f : static_cast<float>(left) / static_cast<float>(fadeFrames_);
        for (int c = 0; c < channels; ++c) mix_[static_cast<size_t>(f - from) * channels + c] *= g;
    }
}

void MusicStream::Read(int16_t* out, int frames) {
    Mix(frames);
    for (size_t i = 0; i < mix_.size(); ++i) out[i] = AudioClip::ToPcm(mix_[i] * scale_);
}

float MusicStream::Peak(std::shared_ptr<const MusicScore> score) {
    PeakMeter meter(std::move(score));
    meter.Measure(INT64_MAX);
    return meter.peak();
}

// length_ is declared before stream_, so the score is read before it is moved away.
MusicStream::PeakMeter::PeakMeter(std::shared_ptr<const MusicScore> score)
    : length_(score->frames), stream_(std::make_unique<MusicStream>(std::move(score), 1, false)) {}

bool MusicStream::PeakMeter::Measure(int64_t frames) {
    constexpr int kStretch = 4096;
    // Comparing with what remains keeps INT64_MAX from overflowing the sum.
    const int64_t until = frames >= length_ - measured_ ? length_ : measured_ + frames;
    while (measured_ < until) {
        const int n = static_cast<int>(std::min<int64_t>(kStretch, until - measured_));
        stream_->Mix(n);
        for (float s : stream_->mix_) peak_ = std::max(peak_, std::fabs(s));
        measured_ += n;
    }
    return measured_ >= length_;
}

}  // namespace tw
