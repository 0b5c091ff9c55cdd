#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw {

// A sound held in memory as interleaved float PCM (-1…1). Clips are shared between the sources that
// play them; the mixer keeps a clip alive while any voice still reads it.
class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // sample frames per second
    int64_t samplesPerChannel() const;            // frame count
    float length() const;                         // seconds

    // Largest absolute sample and root-mean-square over all samples (linear, 1 = full scale).
    float Peak() const;
    float Rms() const;

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_ = 1;
    int frequency_ = 44100;
};

// A sound file, recipe or mixer file that cannot be loaded. The message names the file and, for a
// recipe or mixer, the field.
class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace tw
