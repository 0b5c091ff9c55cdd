#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Samples made as they are played, a stretch at a time (see AudioClip::OpenStream).
class SampleStream {
public:
    virtual ~SampleStream() = default;
    // The next `frames` frames, interleaved 16-bit, into `out`.
    virtual void Read(int16_t* out, int frames) = 0;
};

// A sound held in memory as interleaved 16-bit PCM. Clips are shared between the sources that play
// them; the mixer keeps a clip alive while any voice still reads it.
//
// A clip may also be lazy: its length is known up front, its samples are made by a render function
// the first time they are needed. Rendering a synthesised piece of music takes longer than a frame, so
// the audio engine asks for it in the background (Prepare) and starts the voice once it is ready;
// `pcm()` renders on the spot for callers that need the samples now.
class AudioClip {
public:
    using Pcm = std::vector<int16_t>;
    using Render = std::function<Pcm()>;
    using StreamOpener = std::function<std::unique_ptr<SampleStream>(bool loop)>;

    AudioClip() = default;
    AudioClip(std::string name, Pcm pcm, int channels, int frequency);
    // Float samples (-1…1) are stored as 16-bit; values beyond full scale are clamped.
    AudioClip(std::string name, const std::vector<float>& samples, int channels, int frequency);
    // A lazy clip: `render` must return exactly `frames * channels` samples (it may throw
    // AudioClipError; the clip then reads as silence and RenderError() says why).
    AudioClip(std::string name, int channels, int frequency, int64_t frames, Render render);

    const std::string& name() const { return name_; }
    const Pcm& pcm() const;  // renders a lazy clip first
    float Sample(size_t index) const { return pcm()[index] * (1.0f / 32768.0f); }
    size_t SampleCount() const { return static_cast<size_t>(frames_) * static_cast<size_t>(channels_); }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // sample frames per second
    int64_t samplesPerChannel() const { return frames_; }  // frame count
    float length() const;                                  // seconds

    // True once the samples exist; never blocks.
    bool Ready() const;
    // Starts rendering a lazy clip in the background (see Background), if it has not begun.
    static void Prepare(const AudioClipPtr& clip);
    // Why a lazy clip rendered as silence; empty otherwise. Valid once Ready().
    const std::string& RenderError() const;

    // A streamed clip (long music) is played from a stream that makes its samples just ahead of the
    // mixer, so it is never held whole; pcm() still renders it all for callers that ask. Opening may
    // take a while (it may measure the piece) and may throw AudioClipError; call it off the main thread.
    // When the engine is single-threaded it takes a part of that while and returns null until it is
    // done: call it again (a frame later).
    void SetStreamOpener(StreamOpener open) { openStream_ = std::move(open); }
    bool Streams() const { return static_cast<bool>(openStream_); }
    std::unique_ptr<SampleStream> OpenStream(bool loop) const { return openStream_(loop); }

    // Largest absolute sample and root-mean-square over all samples (linear, 1 = full scale).
    float Peak() const;
    float Rms() const;

    static int16_t ToPcm(float sample);

private:
    struct Lazy {
        Render render;
        std::once_flag once;
        std::atomic<bool> ready{false};
        std::atomic<bool> queued{false};
        std::string error;
    };
    void RenderNow() const;

    std::string name_;
    mutable Pcm pcm_;
    int64_t frames_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    std::shared_ptr<Lazy> lazy_;
    StreamOpener openStream_;
};

// A sound file, recipe or mixer file that cannot be loaded. The message names the file and, for a
// recipe or mixer, the field.
class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tw
