/*
 * Keeps audio time without hardware: Advance turns elapsed seconds into whole frames, renders them
 * through the mixer core and, with a capture buffer, appends the samples to it.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerCore.h"

namespace tw {

void NullAudioDevice::Advance(double seconds) {
    constexpr int kBlock = 512;
    if (seconds > 0) pendingFrames_ += seconds * mixer::kOutputRate;
    // The fraction stays for the next call; the epsilon lets a sum such as 799.9999999 count as
    // 800.
    int frames = static_cast<int>(std::floor(pendingFrames_ + 1e-6));
    pendingFrames_ = std::max(0.0, pendingFrames_ - frames);
    if (!capture_) {
        core_.Render(nullptr, frames);
        return;
    }
    scratch_.resize(static_cast<size_t>(kBlock) * mixer::kOutputChannels);
    if (frames == 0) core_.Render(scratch_.data(), 0);  // still apply commands: stops free their voices
    while (frames > 0) {
        const int n = std::min(frames, kBlock);
        core_.Render(scratch_.data(), n);
        capture_->insert(capture_->end(), scratch_.begin(), scratch_.begin() + n * mixer::kOutputChannels);
        frames -= n;
    }
}

}  // namespace tw
