#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Background.h"

namespace tw {
namespace {

void CheckShape(int channels, int frequency, size_t samples) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("AudioClip: channels must be 1 or 2");
    if (frequency <= 0) throw std::invalid_argument("AudioClip: frequency must be positive");
    if (samples % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("AudioClip: sample count is not a whole number of frames");
}

// Lazy clips render one at a time in the order they were first asked for, in the background (a
// thread, or the frame loop when the engine is single-threaded). The queue is never finished: a run
// that ends while music is still being rendered should not wait for it, and the work touches nothing
// but the clips it holds.
BackgroundQueue& Synthesizer() {
    static BackgroundQueue* queue = new BackgroundQueue;  // outlives every static destructor
    return *queue;
}

}  // namespace

AudioClip::AudioClip(std::string name, Pcm pcm, int channels, int frequency)
    : name_(std::move(name)), pcm_(std::move(pcm)), channels_(channels), frequency_(frequency) {
    CheckShape(channels_, frequency_, pcm_.size());
    frames_ = static_cast<int64_t>(pcm_.size()) / channels_;
}

AudioClip::AudioClip(std::string name, const std::vector<float>& samples, int channels, int frequency)
    : name_(std::move(name)), channels_(channels), frequency_(frequency) {
    CheckShape(channels_, frequency_, samples.size());
    pcm_.resize(samples.size());
    std::transform(samples.begin(), samples.end(), pcm_.begin(), ToPcm);
    frames_ = static_cast<int64_t>(pcm_.size()) / channels_;
}

AudioClip::AudioClip(std::string name, int channels, int frequency, int64_t frames, Render render)
    : name_(std::move(name)), frames_(frames), channels_(channels), frequency_(frequency) {
    CheckShape(channels_, frequency_, 0);
    if (frames_ < 0) throw std::invalid_argument("AudioClip: negative length");
    lazy_ = std::make_shared<Lazy>();
    lazy_->render = std::move(render);
}

int16_t AudioClip::ToPcm(float sample) {
    // The same scale Sample() divides by, so a round trip keeps every level.
    if (!std::isfinite(sample)) return 0;
    return static_cast<int16_t>(std::clamp(std::lround(sample * 32768.0f), -32768L, 32767L));
}

void AudioClip::RenderNow() const {
    std::call_once(lazy_->once, [this] {
        try {
            Pcm made = lazy_->render();
            if (made.size() != SampleCount())
                throw AudioClipError(name_ + ": rendered " + std::to_string(made.size()) +
                                     " samples instead of " + std::to_string(SampleCount()));
            pcm_ = std::move(made);
        } catch (const std::exception& e) {
            lazy_->error = e.what();
            pcm_.assign(SampleCount(), 0);
        }
        lazy_->render = nullptr;  // frees the recipe text it held
        lazy_->ready.store(true, std::memory_order_release);
    });
}

const AudioClip::Pcm& AudioClip::pcm() const {
    if (lazy_ && !lazy_->ready.load(std::memory_order_acquire)) RenderNow();
    return pcm_;
}

bool AudioClip::Ready() const {
    return !lazy_ || lazy_->ready.load(std::memory_order_acquire);
}

void AudioClip::Prepare(const AudioClipPtr& clip) {
    if (!clip || clip->Ready() || clip->lazy_->queued.exchange(true)) return;
    Synthesizer().Post([clip] { clip->pcm(); });
}

const std::string& AudioClip::RenderError() const {
    static const std::string none;
    return Ready() && lazy_ ? lazy_->error : none;
}

float AudioClip::length() const {
    return static_cast<float>(frames_) / static_cast<float>(frequency_);
}

float AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : pcm()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32768.0f;
}

float AudioClip::Rms() const {
    const Pcm& p = pcm();
    if (p.empty()) return 0;
    double sum = 0;
    for (int16_t s : p) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(p.size())) / 32768.0);
}

}  // namespace tw
