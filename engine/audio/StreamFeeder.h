#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Background.h"

namespace tw {

// The samples of one streamed voice: a ring the feeder fills ahead and the mixer reads behind.
// Frames are counted from the voice's start; the mixer only reads frames below `written`.
struct StreamRing {
    static constexpr uint32_t kFrames = 65536;  // about 1.5 s at 44100 Hz
    static constexpr int kStretch = 2048;       // frames made at a time

    explicit StreamRing(int channels) : channels(channels), samples(static_cast<size_t>(kFrames) * channels) {}

    const int16_t* Frame(uint64_t frame) const { return samples.data() + (frame % kFrames) * channels; }
    // Enough made to start the voice, or nothing ever will be (then the voice plays silently).
    bool Primed() const {
        return written.load(std::memory_order_acquire) >= static_cast<uint64_t>(kStretch) ||
               failed.load(std::memory_order_acquire);
    }

    const int channels;
    std::vector<int16_t> samples;
    std::atomic<uint64_t> written{0};   // frames made (feeder)
    std::atomic<uint64_t> consumed{0};  // frames the voice has moved past (mixer)
    std::atomic<bool> failed{false};
    std::string error;  // why it failed; read once `failed` is set
};

// Keeps every streamed voice's ring filled. With a sound device it works in the background, waking
// every few milliseconds (a thread; after every frame when the engine is single-threaded); without
// one (tests, the null device) the engine calls TopUp as its clock advances. Opening a stream (which may measure the whole piece) never happens under the lock the
// main thread takes, so starting music never stalls a frame.
class StreamFeeder {
public:
    explicit StreamFeeder(bool background);
    ~StreamFeeder();
    StreamFeeder(const StreamFeeder&) = delete;
    StreamFeeder& operator=(const StreamFeeder&) = delete;

    std::shared_ptr<StreamRing> Add(AudioClipPtr clip, bool loop);
    void Remove(const std::shared_ptr<StreamRing>& ring);
    // Opens new streams and fills every ring as far as it has room.
    void TopUp();

private:
    struct Entry {
        AudioClipPtr clip;
        bool loop = false;
        std::shared_ptr<StreamRing> ring;
        std::unique_ptr<SampleStream> stream;  // opened by TopUp
    };
    void Fill(Entry& entry);

    std::mutex mutex_;  // guards entries_ (the list, not what the entries hold)
    std::vector<std::shared_ptr<Entry>> entries_;
    std::mutex working_;  // one TopUp at a time
    std::vector<int16_t> stretch_;
    std::optional<BackgroundTicker> ticker_;  // stopped first when the feeder goes
};

}  // namespace tw
