/*
 * Plays the mixer through SDL, which calls Callback whenever it needs samples; Callback renders
 * straight from the core into SDL's buffer. OpenSdlAudioDevice builds the device and hands it out
 * only once Open succeeds. The core is held by reference and must outlive the device.
 */
#include <SDL.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerCore.h"

namespace tw {
namespace {

class SdlAudioDevice final : public AudioDevice {
public:
    explicit SdlAudioDevice(mixer::MixerCore& core) : core_(core) {}
    ~SdlAudioDevice() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // After a failure the caller drops the object, and the destructor undoes just the steps that
    // device_ and subsystemUp_ record.
    bool Open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        subsystemUp_ = true;
        SDL_AudioSpec want{};
        want.freq = mixer::kOutputRate;
        want.format = AUDIO_F32SYS;
        want.channels = mixer::kOutputChannels;
        want.samples = 1024;
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = this;
        // No allowed changes: SDL converts to whatever the hardware wants, the mixer stays fixed.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) {
            error = SDL_GetError();
            return false;
        }
        // SDL opens devices paused; callbacks begin here.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    bool IsNull() const override { return false; }
    const char* Name() const override { return "sdl"; }
    void Advance(double) override {}  // the device's own thread keeps time

private:
    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlAudioDevice*>(user);
        // SDL counts bytes, the mixer frames: with two channels of 4-byte floats, 8192 bytes make
        // 1024 frames.
        const int frames = bytes / static_cast<int>(sizeof(float) * mixer::kOutputChannels);
        self->core_.Render(reinterpret_cast<float*>(stream), frames);
    }

    mixer::MixerCore& core_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystemUp_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(mixer::MixerCore& core, std::string& error) {
    auto device = std::make_unique<SdlAudioDevice>(core);
    if (!device->Open(error)) return nullptr;
    return device;
}

}  // namespace tw
