/*
 * Loads mixer files and maps their group trees onto the engine's output groups. Parse checks the
 * JSON and builds the tree, and Load caches the result by path. Each group holds its own decibel
 * value, while Bind creates the matching buses in the current engine and copies the values over.
 * EngineGroup and SetFloat bind before they use a bus index, so a replaced engine gets its groups
 * on the next such call.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecipeReader.h"
#include "engine/core/Content.h"
#include "engine/core/JsonText.h"

namespace tw {

int AudioMixerGroup::EngineGroup() const {
    // Bus indexes belong to one engine, so ask again after AudioEngine::Start instead of storing
    // the result.
    mixer_->Bind();
    return engineGroup_;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
    if (name.empty() || FindGroup(name)) return nullptr;
    auto g = std::make_unique<AudioMixerGroup>();
    g->mixer_ = this;
    g->name_ = name;
    // The first group becomes the root whatever parent is passed; a later one without a parent
    // goes directly under that root.
    g->parent_ = groups_.empty() ? nullptr : (parent ? parent : groups_.front().get());
    groups_.push_back(std::move(g));
    boundEngine_ = 0;  // the new group needs a bus too
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (auto& g : groups_)
        if (g->name_ == name) return g.get();
    return nullptr;
}

std::string AudioMixer::Path(const AudioMixerGroup& group) const {
    return group.parent_ ? Path(*group.parent_) + "/" + group.name_ : group.name_;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> out;
    for (auto& g : groups_) {
        const std::string path = Path(*g);
        // Matches a group's own name or a tail of its path that starts at a slash. For
        // "Master/Music", both "Music" and "Master/Music" match, but "usic" does not, as the
        // character before it is "M". Equal lengths are tested first because the index before the
        // tail would otherwise wrap below zero.
        if (g->name_ == subPath ||
            (path.size() >= subPath.size() && path.ends_with(subPath) &&
             (path.size() == subPath.size() || path[path.size() - subPath.size() - 1] == '/')))
            out.push_back(g.get());
    }
    return out;
}

void AudioMixer::Bind() const {
    AudioEngine& engine = AudioEngine::Get();
    // Engine serials start at 1, so the 0 that AddGroup stores forces a new pass.
    if (boundEngine_ == engine.Serial()) return;
    boundEngine_ = engine.Serial();
    // Groups are stored parents first, so each parent's bus exists before its children's.
    for (auto& g : groups_) {
        const int parent = g->parent_ ? g->parent_->engineGroup_ : AudioEngine::MasterGroup;
        // The mixer's name comes first, so groups with the same name in two mixers get separate
        // buses.
        const std::string busName = name_ + "/" + Path(*g);
        // After AddGroup the same engine is bound again, and the buses made earlier are found and
        // reused.
        int bus = engine.FindGroup(busName);
        if (bus < 0) bus = engine.AddGroup(busName, parent);
        g->engineGroup_ = bus < 0 ? AudioEngine::MasterGroup : bus;  // a full engine plays through master
        // Skipped when the group fell back to master, as its level would then change the volume of
        // everything.
        if (bus >= 0) engine.SetGroupVolume(bus, g->decibels_);
    }
}

bool AudioMixer::ExposeParameter(const std::string& parameter, AudioMixerGroup* group) {
    if (parameter.empty() || !group || group->mixer_ != this || FindExposed(parameter)) return false;
    // The level at this moment is kept as the one ClearFloat returns to.
    exposed_.push_back({parameter, group, group->decibels_});
    return true;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameter) const {
    for (auto& e : exposed_)
        if (e.name == parameter) return &e;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const Exposed* e = FindExposed(parameter);
    if (!e) return false;
    // Binding must come first, because engineGroup_ may still hold an index from an earlier
    // engine.
    Bind();
    e->group->decibels_ = std::clamp(decibels, AudioEngine::MinDecibels, AudioEngine::MaxDecibels);
    AudioEngine::Get().SetGroupVolume(e->group->engineGroup_, e->group->decibels_);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const Exposed* e = FindExposed(parameter);
    if (!e) return false;
    // Read from the asset itself, so no engine is created or bound just to answer.
    decibels = e->group->decibels_;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    const Exposed* e = FindExposed(parameter);
    return e && SetFloat(parameter, e->initial);
}

std::unique_ptr<AudioMixer> AudioMixer::Parse(std::string_view json, const std::string& name,
                                              const std::string& source) {
    using recipe::Json;
    std::string error;
    auto parsed = ParseJsonText<Json>(json, source, error, true);
    // Syntax errors take the same exception type as the checks below, which is the one Load
    // catches.
    if (!parsed) throw AudioClipError(error);
    Json doc = std::move(*parsed);
    recipe::Reader top(doc, "", source);
    auto mixer = std::make_unique<AudioMixer>(name);
    const Json* groups = top.Raw("groups");
    // The loop below uses groups without another check, so it relies on FailAt not returning.
    if (!groups || !groups->is_array() || groups->empty())
        top.FailAt("groups", "expected a non-empty list of groups");
    for (size_t i = 0; i < groups->size(); ++i) {
        recipe::Reader g((*groups)[i], "groups[" + std::to_string(i) + "]", source);
        const std::string groupName = g.String("name", "");
        if (groupName.empty()) g.FailAt("name", "missing");
        if (mixer->FindGroup(groupName)) g.FailAt("name", "a second group named \"" + groupName + "\"");
        AudioMixerGroup* parent = nullptr;
        if (g.Has("parent")) {
            if (i == 0) g.FailAt("parent", "the first group is the root and has no parent");
            const std::string parentName = g.String("parent", "");
            // Only groups already added can be found, so a parent has to be listed before its
            // children. Bind depends on that order, and it also rules out cycles.
            parent = mixer->FindGroup(parentName);
            if (!parent) g.FailAt("parent", "no group \"" + parentName + "\" before this one");
        }
        const float volume = g.Number("volume", 0, AudioEngine::MinDecibels, AudioEngine::MaxDecibels);
        g.Done();
        AudioMixerGroup* group = mixer->AddGroup(groupName, parent);
        // Levels must be set before the exposed section is read, since ExposeParameter records
        // them as the initial values.
        group->decibels_ = volume;
    }
    if (const Json* exposed = top.Raw("exposed")) {
        if (!exposed->is_object()) top.FailAt("exposed", "expected an object of parameter names and groups");
        for (auto it = exposed->begin(); it != exposed->end(); ++it) {
            const std::string where = "exposed." + it.key();
            if (!it->is_string()) throw AudioClipError(source + ": " + where + ": expected a group name");
            AudioMixerGroup* group = mixer->FindGroup(it->get<std::string>());
            if (!group)
                throw AudioClipError(source + ": " + where + ": no group \"" + it->get<std::string>() + "\"");
            mixer->ExposeParameter(it.key(), group);
        }
    }
    top.Done();
    return mixer;
}

AudioMixer* AudioMixer::Load(std::string_view name, std::string& error) {
    // Mixers are assets for the whole run: groups and sources keep pointers to them.
    static std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>> loaded;
    // A failure is remembered with its message, so a broken or missing file is not read again
    // during the run.
    static std::map<std::string, std::string, std::less<>> failed;
    error.clear();
    const std::filesystem::path path = Content::Path("sounds/mixers/" + std::string(name) + ".json");
    // The key is the full path, so the same mixer name under another content root is a separate
    // entry.
    const std::string key = path.string();
    if (auto it = loaded.find(key); it != loaded.end()) return it->second.get();
    if (auto it = failed.find(key); it != failed.end()) {
        error = it->second;
        return nullptr;
    }
    // Spaces are allowed here, unlike in clip names, but slashes and dots are refused, so a name
    // cannot lead out of the mixers folder.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ';
    });
    std::ifstream in(path, std::ios::binary);
    if (!plain || !in) {
        error = "no mixer \"" + std::string(name) + "\" (" + key + ")";
    } else {
        std::stringstream text;
        text << in.rdbuf();
        try {
            auto mixer = Parse(text.str(), std::string(name), key);
            return loaded.emplace(key, std::move(mixer)).first->second.get();
        } catch (const AudioClipError& e) {
            error = e.what();
        }
    }
    failed.emplace(key, error);
    return nullptr;
}

}  // namespace tw
