#include "engine/audio/AudioClip.h"

#include <cmath>
#include <stdexcept>

namespace tw {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), frequency_(frequency) {
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("AudioClip: channels must be 1 or 2");
    if (frequency_ <= 0) throw std::invalid_argument("AudioClip: frequency must be positive");
    if (samples_.size() % static_cast<size_t>(channels_) != 0)
        throw std::invalid_argument("AudioClip: sample count is not a whole number of frames");
}

int64_t AudioClip::samplesPerChannel() const {
    return static_cast<int64_t>(samples_.size()) / channels_;
}

float AudioClip::length() const {
    return static_cast<float>(samplesPerChannel()) / static_cast<float>(frequency_);
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::Rms() const {
    if (samples_.empty()) return 0;
    double sum = 0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

}  // namespace tw
