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

// Renders `seconds` of mix at a time into a scratch buffer; optionally appends it to a capture.
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(mixer::MixerCore& core) : core_(core) {}
    bool IsNull() const override { return true; }
    const char* Name() const override { return "null"; }
    void Advance(double seconds) override;

    // Interleaved stereo output of every Advance from now on; nullptr stops capturing.
    void SetCapture(std::vector<float>* capture) { capture_ = capture; }

private:
    mixer::MixerCore& core_;
    double pendingFrames_ = 0;
    std::vector<float> scratch_;
    std::vector<float>* capture_ = nullptr;
};

// Opens the default output device through SDL. Returns nullptr and fills `error` when it cannot.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(mixer::MixerCore& core, std::string& error);

}  // namespace tw
