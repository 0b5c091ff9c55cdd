#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tw {
namespace mixer {
class MixerCore;
}

// Where the mix goes. The SDL device pulls from the mixer on its own thread; the null device renders
// on the main thread as the game's clock advances, so headless runs and tests hear "in game time".
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool IsNull() const = 0;
    virtual const char* Name() const = 0;
    // Called once per frame with the frame's unscaled time.
    virtual void Advance(double seconds) = 0;
};

// Moves playback on by `seconds` at a time. Only with a capture is the mix rendered (and appended to
// it); without one nobody listens, so voices just move on.
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(mixer::MixerCore& core) : core_(core) {}
    bool IsNull() const override { return true; }
    const char* Name() const override { return "null"; }
    void Advance(double seconds) override;

    // Interleaved stereo output of every Advance from now on; nullptr stops capturing.
    void SetCapture(std::vector<float>* capture) { capture_ = capture; }
    bool Capturing() const { return capture_ != nullptr; }

private:
    mixer::MixerCore& core_;
    double pendingFrames_ = 0;
    std::vector<float> scratch_;
    std::vector<float>* capture_ = nullptr;
};

// Opens the default output device through SDL. Returns nullptr and fills `error` when it cannot.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(mixer::MixerCore& core, std::string& error);

}  // namespace tw
