/*
 * Drives the software mixer from the main thread. Play claims a free slot, stamps it with a new
 * generation and issues a Start command; later calls check the handle through Live and issue
 * further commands. Commands enter the core's queue, or a backlog when it is full, while a voice
 * whose samples are not ready keeps its own in its slot. Advance has to run regularly: it releases
 * waiting voices, flushes the backlog, lets the device move on and frees the slots the mixer
 * reports as ended.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerCore.h"
#include "engine/audio/StreamFeeder.h"
#include "engine/core/Log.h"

namespace tw {
namespace {
std::unique_ptr<AudioEngine>& MainEngine() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
}  // namespace

float AudioEngine::DecibelsToGain(float decibels) {
    if (decibels <= MinDecibels) return 0;
    // Twenty decibels are a factor of ten: -20 gives 0.1, 0 gives 1, and anything above 20 is held
    // at a gain of 10.
    return std::pow(10.0f, std::min(decibels, MaxDecibels) / 20.0f);
}

float AudioEngine::GainToDecibels(float gain) {
    // The logarithm has no finite value at zero, so silence is answered first; a gain of 0.5 gives
    // about -6 dB.
    if (gain <= 0) return MinDecibels;
    return std::clamp(20.0f * std::log10(gain), MinDecibels, MaxDecibels);
}

AudioEngine::AudioEngine(Device device) : core_(std::make_unique<mixer::MixerCore>()) {
    static uint64_t serials = 0;
    // Counting starts at 1, which leaves 0 free for AudioMixer to mean "not bound to any engine".
    serial_ = ++serials;
    slots_.resize(mixer::kMaxVoices);
    // Master sits at index 0, and its parent of -1 is what ends the walk in GroupGain.
    groups_.push_back({"Master", -1, 0, 1});
    if (device == Device::Sdl) {
        std::string error;
        device_ = OpenSdlAudioDevice(*core_, error);
        if (!device_) Log::Warning("audio: cannot open the sound device (" + error + "); playing silently");
    }
    if (!device_) {
        auto null = std::make_unique<NullAudioDevice>(*core_);
        // A borrowed pointer to the object device_ owns. Elsewhere, null_ being set is the test
        // for running without a real device.
        null_ = null.get();
        device_ = std::move(null);
    }
}

AudioEngine::~AudioEngine() {
    device_.reset();  // the audio thread is gone before the mixer and the clips it reads
    feeder_.reset();
}

StreamFeeder& AudioEngine::Feeder() {
    if (!feeder_) feeder_ = std::make_unique<StreamFeeder>(!null_);
    return *feeder_;
}

void AudioEngine::Free(Slot& slot) {
    // A slot gets a stream only through Feeder(), so feeder_ exists whenever this branch runs.
    if (slot.stream) feeder_->Remove(slot.stream);
    slot = Slot{};
}

AudioEngine& AudioEngine::Get() {
    if (!MainEngine()) MainEngine() = std::make_unique<AudioEngine>(Device::Null);
    return *MainEngine();
}

AudioEngine& AudioEngine::Start(Device device) {
    // Resetting first closes the old device before the new one opens; assignment alone would build
    // the new engine while the old one still ran.
    MainEngine().reset();
    MainEngine() = std::make_unique<AudioEngine>(device);
    return *MainEngine();
}

void AudioEngine::Shutdown() {
    MainEngine().reset();
}

AudioEngine* AudioEngine::Current() {
    return MainEngine().get();
}

bool AudioEngine::UsesNullDevice() const {
    return device_->IsNull();
}
const char* AudioEngine::DeviceName() const {
    return device_->Name();
}

void AudioEngine::SetCapture(std::vector<float>* capture) {
    if (null_) null_->SetCapture(capture);
}

void AudioEngine::Send(const mixer::Command& command) {
    FlushBacklog();
    // Once anything is held back, newer commands line up behind it even if the queue has room
    // again. Otherwise a Stop could overtake its own Start.
    if (!backlog_.empty() || !core_->Commands().Push(command)) backlog_.push_back(command);
}

void AudioEngine::SendToVoice(const mixer::Command& command) {
    Slot& s = slots_[command.slot];
    // A non-empty list means the Start is still held here, so later commands must join it to
    // arrive after it. Callers check the handle with Live first, which also proves the slot index.
    if (s.waiting.empty()) {
        Send(command);
    } else {
        s.waiting.push_back(command);
    }
}

void AudioEngine::StartReadyVoices() {
    for (Slot& s : slots_) {
        if (s.waiting.empty()) continue;
        if (s.stream) {
            if (!s.stream->Primed()) continue;
            if (s.stream->failed.load(std::memory_order_acquire)) {
                Log::Error("audio: " + s.stream->error);
                s.waiting.front().stream = nullptr;  // plays silently, on time
            }
        } else {
            if (!s.clip->Ready()) continue;
            if (!s.clip->RenderError().empty()) Log::Error("audio: " + s.clip->RenderError());
            // The front command is the Start, because Play puts it there before anything else can
            // be added. Its sample pointer could not be filled in earlier, and the slot's clip
            // reference keeps the samples alive while the mixer reads them.
            s.waiting.front().samples = s.clip->pcm().data();
        }
        for (const mixer::Command& c : s.waiting) Send(c);
        s.waiting.clear();
    }
}

void AudioEngine::FlushBacklog() {
    size_t sent = 0;
    while (sent < backlog_.size() && core_->Commands().Push(backlog_[sent])) ++sent;
    // Only the accepted commands are removed; the rest keep their order for the next attempt.
    backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<std::ptrdiff_t>(sent));
}

void AudioEngine::Reclaim() {
    for (int i = 0; i < mixer::kMaxVoices; ++i) {
        Slot& s = slots_[i];
        // Generation 0 marks a free slot. Comparing generations keeps an end report left by the
        // slot's previous voice from freeing the current one.
        if (s.generation != 0 &&
            core_->Report(i).endedGeneration.load(std::memory_order_acquire) == s.generation) {
            Free(s);
        }
    }
}

void AudioEngine::Advance(double seconds) {
    // Without a device thread the streams are filled here, in slices shorter than a ring holds.
    const bool feedHere = feeder_ && null_;
    constexpr double kSlice = 0.5;
    // The body runs at least once, so a frame of zero seconds still starts voices and flushes
    // commands. When feeding here, 1.2 seconds become slices of 0.5, 0.5 and 0.2, with the rings
    // topped up before each; otherwise one pass takes the whole time.
    do {
        const double slice = feedHere ? std::min(seconds, kSlice) : seconds;
        if (feedHere) feeder_->TopUp();
        StartReadyVoices();
        FlushBacklog();
        device_->Advance(slice);
        Reclaim();
        seconds -= slice;
    } while (seconds > 0);
}

AudioEngine::Slot* AudioEngine::Live(Voice voice) {
    return const_cast<Slot*>(static_cast<const AudioEngine*>(this)->Live(voice));
}

const AudioEngine::Slot* AudioEngine::Live(Voice voice) const {
    if (!voice || voice.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[voice.slot];
    // A stopped voice reads as ended at once, although its slot stays taken until the mixer
    // confirms.
    if (s.generation != voice.generation || s.stopped) return nullptr;
    // The mixer may have finished the voice since the last Reclaim, so the slot alone is not proof
    // that it still plays.
    if (core_->Report(voice.slot).endedGeneration.load(std::memory_order_acquire) == voice.generation)
        return nullptr;
    return &s;
}

Voice AudioEngine::Play(AudioClipPtr clip, const VoiceSettings& settings) {
    if (!clip || clip->samplesPerChannel() == 0) return {};
    // Voices that ended since the last Advance give up their slots now, before the search for a
    // free one.
    Reclaim();
    int slot = -1;
    for (int i = 0; i < mixer::kMaxVoices; ++i) {
        if (slots_[i].generation == 0) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        if (!warnedFull_) Log::Warning("audio: all voices are busy; sound dropped");
        warnedFull_ = true;
        return {};
    }
    const uint32_t generation = nextGeneration_++;
    // When the 32-bit counter wraps, 0 is skipped because it means a free slot or an empty handle.
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    Slot& s = slots_[slot];
    s.generation = generation;
    s.clip = clip;
    s.paused = settings.paused;

    mixer::Command c;
    c.op = mixer::Op::Start;
    c.slot = static_cast<uint16_t>(slot);
    c.generation = generation;
    c.frames = static_cast<uint32_t>(clip->samplesPerChannel());
    c.channels = static_cast<uint8_t>(clip->channels());
    // Clip rate over output rate: 44100 Hz gives 1, 22050 Hz gives 0.5.
    c.rateRatio = static_cast<float>(clip->frequency()) / OutputRate;
    c.volume = std::max(0.0f, settings.volume);
    c.pitch = std::clamp(settings.pitch, 0.0f, 3.0f);
    c.loop = settings.loop;
    c.paused = settings.paused;
    c.mute = settings.mute;
    c.group =
        static_cast<uint16_t>(settings.group >= 0 && settings.group < GroupCount() ? settings.group : 0);
    // This is decided once, at the start. A voice sent off without samples is not given any if a
    // capture begins later.
    const bool heard = !null_ || null_->Capturing();
    if (clip->Streams() && heard) {
        // Long music is made just ahead of the mixer; the voice starts once the first stretch is ready.
        s.stream = Feeder().Add(clip, settings.loop);
        c.stream = s.stream.get();
        s.waiting.push_back(c);
    } else if (clip->Ready() || !heard) {
        // Nobody listens to a null device: an unrendered clip then plays silently, on time.
        c.samples = clip->Ready() ? clip->pcm().data() : nullptr;
        Send(c);
    } else {
        // Rendering takes longer than a frame can wait: the voice starts once the clip is ready.
        AudioClip::Prepare(clip);
        s.waiting.push_back(c);
    }
    return {static_cast<uint16_t>(slot), generation};
}

namespace {
mixer::Command VoiceCommand(mixer::Op op, Voice v, float value = 0) {
    mixer::Command c;
    c.op = op;
    c.slot = v.slot;
    c.generation = v.generation;
    // Every voice operation shares this one float: switches travel as 1 or 0, and a group as its
    // index.
    c.value = value;
    return c;
}
}  // namespace

void AudioEngine::Stop(Voice voice) {
    Slot* s = Live(voice);
    if (!s) return;
    // The Start is still waiting here, so the mixer knows nothing of this voice and the slot can
    // be freed without a Stop command.
    if (!s->waiting.empty()) {
        Free(*s);  // never reached the mixer
        return;
    }
    // The slot keeps its clip for now, since the audio thread may still be reading the samples;
    // Reclaim frees it after the end report.
    s->stopped = true;
    Send(VoiceCommand(mixer::Op::Stop, voice));
}

void AudioEngine::Pause(Voice voice) {
    Slot* s = Live(voice);
    if (!s || s->paused) return;
    s->paused = true;
    SendToVoice(VoiceCommand(mixer::Op::Pause, voice));
}

void AudioEngine::Resume(Voice voice) {
    Slot* s = Live(voice);
    if (!s || !s->paused) return;
    s->paused = false;
    SendToVoice(VoiceCommand(mixer::Op::Resume, voice));
}

void AudioEngine::SetVolume(Voice voice, float volume) {
    if (Live(voice)) SendToVoice(VoiceCommand(mixer::Op::Volume, voice, std::max(0.0f, volume)));
}

void AudioEngine::SetPitch(Voice voice, float pitch) {
    if (Live(voice)) SendToVoice(VoiceCommand(mixer::Op::Pitch, voice, std::clamp(pitch, 0.0f, 3.0f)));
}

void AudioEngine::SetLoop(Voice voice, bool loop) {
    if (Live(voice)) SendToVoice(VoiceCommand(mixer::Op::Loop, voice, loop ? 1.0f : 0.0f));
}

void AudioEngine::SetMute(Voice voice, bool mute) {
    if (Live(voice)) SendToVoice(VoiceCommand(mixer::Op::Mute, voice, mute ? 1.0f : 0.0f));
}

void AudioEngine::SetGroup(Voice voice, int group) {
    if (group < 0 || group >= GroupCount()) group = MasterGroup;
    if (Live(voice)) SendToVoice(VoiceCommand(mixer::Op::Group, voice, static_cast<float>(group)));
}

bool AudioEngine::IsPlaying(Voice voice) const {
    const Slot* s = Live(voice);
    return s && !s->paused;
}

bool AudioEngine::IsPaused(Voice voice) const {
    const Slot* s = Live(voice);
    return s && s->paused;
}

bool AudioEngine::IsActive(Voice voice) const {
    return Live(voice) != nullptr;
}

float AudioEngine::Time(Voice voice) const {
    const Slot* s = Live(voice);
    if (!s) return 0;
    const mixer::VoiceReport& r = core_->Report(voice.slot);
    // Until the mixer has reported a position for this generation, the stored one may belong to
    // the slot's previous voice, so the time reads as 0.
    if (r.positionGeneration.load(std::memory_order_acquire) != voice.generation) return 0;
    // The position counts the clip's own frames, hence the clip's rate and not OutputRate: frame
    // 11025 of a 22050 Hz clip is 0.5 seconds.
    return static_cast<float>(r.position.load(std::memory_order_relaxed)) /
           static_cast<float>(s->clip->frequency());
}

int AudioEngine::ActiveVoiceCount() const {
    int count = 0;
    for (int i = 0; i < mixer::kMaxVoices; ++i) {
        // A free slot has generation 0, which makes an empty handle and is not counted.
        if (IsActive({static_cast<uint16_t>(i), slots_[i].generation})) ++count;
    }
    return count;
}

int AudioEngine::AddGroup(const std::string& name, int parent) {
    if (FindGroup(name) >= 0 || GroupCount() >= mixer::kMaxGroups) return -1;
    // A parent must already exist, so its index is lower than the child's. That rules out cycles,
    // which would keep GroupGain from ending.
    if (parent < 0 || parent >= GroupCount()) parent = MasterGroup;
    groups_.push_back({name, parent, 0, 1});
    SendGroupGains();
    return GroupCount() - 1;
}

int AudioEngine::FindGroup(std::string_view name) const {
    for (int i = 0; i < GroupCount(); ++i) {
        if (groups_[i].name == name) return i;
    }
    return -1;
}

void AudioEngine::SetGroupVolume(int group, float decibels) {
    if (group < 0 || group >= GroupCount()) return;
    groups_[group].decibels = std::clamp(decibels, MinDecibels, MaxDecibels);
    SendGroupGains();
}

float AudioEngine::GroupVolume(int group) const {
    return group >= 0 && group < GroupCount() ? groups_[group].decibels : 0;
}

float AudioEngine::GroupGain(int group) const {
    float gain = 1;
    // Gains multiply up the chain: a group at -20 dB under a parent at -20 dB gives 0.1 times 0.1,
    // or 0.01. An unknown index skips the loop and gives 1.
    for (int g = group; g >= 0 && g < GroupCount(); g = groups_[g].parent)
        gain *= DecibelsToGain(groups_[g].decibels);
    return gain;
}

void AudioEngine::SendGroupGains() {
    for (int g = 0; g < GroupCount(); ++g) {
        // One volume change also alters every group below it, so all gains are worked out again
        // and only those that differ from the last one sent go out.
        const float gain = GroupGain(g);
        if (gain == groups_[g].sentGain) continue;
        groups_[g].sentGain = gain;
        mixer::Command c;
        c.op = mixer::Op::GroupGain;
        // For this operation the slot field carries a group index, not a voice.
        c.slot = static_cast<uint16_t>(g);
        c.value = gain;
        Send(c);
    }
}

bool AudioEngine::ExposeParameter(const std::string& name, int group) {
    if (group < 0 || group >= GroupCount() || name.empty()) return false;
    parameters_[name] = group;
    return true;
}

bool AudioEngine::SetFloat(std::string_view name, float decibels) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    SetGroupVolume(it->second, decibels);
    return true;
}

bool AudioEngine::GetFloat(std::string_view name, float& decibels) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    decibels = GroupVolume(it->second);
    return true;
}

void AudioEngine::SetMasterMute(bool mute) {
    if (mute == masterMute_) return;
    masterMute_ = mute;
    mixer::Command c;
    c.op = mixer::Op::MasterGain;
    // The mute has its own gain, apart from the Master group's volume, so unmuting needs no
    // remembered level.
    c.value = mute ? 0.0f : 1.0f;
    Send(c);
}

}  // namespace tw
