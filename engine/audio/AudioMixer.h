#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace tw {

class AudioMixer;

// One output bus of a mixer. Sources route into it; its volume is in decibels and multiplies with its
// parents' (0 dB is unchanged, -80 dB is silence).
class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    // The bus on the live AudioEngine (set up again if the engine was replaced).
    int EngineGroup() const;

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;
    AudioMixerGroup* parent_ = nullptr;
    std::string name_;
    float decibels_ = 0;
    mutable int engineGroup_ = 0;
};

// A mixer asset: a tree of groups and parameters exposed by name that set group volumes, as settings
// screens do ("Music Volume" = -80). Loaded from content/sounds/mixers/<name>.json:
//   { "groups": [ { "name": "Master" }, { "name": "Music", "parent": "Master", "volume": -6 } ],
//     "exposed": { "Music Volume": "Music" } }
// The first group is the root; a group without "parent" hangs under it.
class AudioMixer {
public:
    explicit AudioMixer(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The mixer asset of that name, loaded once and kept for the run. Null with the reason in `error`.
    static AudioMixer* Load(std::string_view name, std::string& error);
    // Builds a mixer from its file's text; throws AudioClipError naming `source` and the field.
    static std::unique_ptr<AudioMixer> Parse(std::string_view json, const std::string& name,
                                             const std::string& source);

    const std::string& name() const { return name_; }
    // Adds a group under `parent` (null: under the root; the first group added is the root).
    AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    // Groups whose path from the root ("Master/Music") ends with, or whose name equals, `subPath`.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    bool ExposeParameter(const std::string& parameter, AudioMixerGroup* group);
    // Decibels, clamped to -80…20. False (and nothing changes) for a name the mixer does not expose.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // Back to the value the mixer file gave the group.
    bool ClearFloat(std::string_view parameter);

private:
    friend class AudioMixerGroup;
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
        float initial;
    };
    const Exposed* FindExposed(std::string_view parameter) const;
    void Bind() const;  // sets up the groups on the live engine when it is not the one they were made on
    std::string Path(const AudioMixerGroup& group) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
    mutable uint64_t boundEngine_ = 0;
};

}  // namespace tw
