/*
 * Resolves clip names to files in one folder and caches each outcome, failures included. Load and
 * Get both go through Fetch, which looks in the map first and otherwise asks Find for a path and
 * decodes the file; they differ in how they report the error. Names that ValidName refuses are not
 * looked up on disk. The shared content library also listens for changed files and drops their
 * entries, so the next lookup reads the file again.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/Content.h"
#include "engine/core/ContentWatch.h"
#include "engine/core/Log.h"

namespace tw {
namespace {

// Clip names are plain identifiers; anything else could reach outside the folder.
bool ValidName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

}  // namespace

AudioClipLibrary::AudioClipLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

AudioClipLibrary& AudioClipLibrary::Content() {
    static std::unique_ptr<AudioClipLibrary> library;
    const std::filesystem::path folder = tw::Content::Path("sounds");
    // A changed content root replaces the library and destroys the old one, so don't hold the
    // returned reference across such a change.
    if (!library || library->folder() != folder) library = std::make_unique<AudioClipLibrary>(folder);
    static const int listener = ContentWatch::AddListener([](const auto& changed) {
        if (!library) return;
        for (const auto& file : changed)
            for (const char* ext : {".json", ".wav"})
                if (const std::string name = ContentWatch::NameIn(file, library->folder(), ext); !name.empty())
                    library->Forget(name);
    });
    (void)listener;
    return *library;
}

std::filesystem::path AudioClipLibrary::Find(std::string_view name) const {
    if (!ValidName(name)) return {};
    // The order decides: with both door.json and door.wav present, the recipe is used.
    for (const char* ext : {".json", ".wav"}) {
        std::filesystem::path p = folder_ / (std::string(name) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

bool AudioClipLibrary::Exists(std::string_view name) const {
    auto it = loaded_.find(name);
    return (it != loaded_.end() && it->second.clip) || !Find(name).empty();
}

AudioClipLibrary::Entry& AudioClipLibrary::Fetch(std::string_view name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    Entry entry;
    const std::filesystem::path path = Find(name);
    // A missing clip is noted under the .json path it would have; an invalid name is not noted at
    // all.
    if (ValidName(name)) ContentWatch::NoteRead(path.empty() ? folder_ / (std::string(name) + ".json") : path);
    if (path.empty()) {
        entry.error = "no sound \"" + std::string(name) + "\" in " + folder_.string();
    } else {
        try {
            entry.clip = std::make_shared<const AudioClip>(LoadClipFile(path, true));
        } catch (const AudioClipError& e) {
            entry.error = e.what();
        }
    }
    // Map nodes stay put when others are added, so the returned reference holds until this name is
    // forgotten.
    return loaded_.emplace(std::string(name), std::move(entry)).first->second;
}

void AudioClipLibrary::Forget(std::string_view name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) loaded_.erase(it);
}

AudioClipPtr AudioClipLibrary::Load(std::string_view name, std::string& error) {
    Entry& e = Fetch(name);
    error = e.error;
    return e.clip;
}

AudioClipPtr AudioClipLibrary::Get(std::string_view name) {
    Entry& e = Fetch(name);
    if (!e.clip && !e.logged) {
        Log::Error("audio: " + e.error);
        // The flag lives in the entry, so a clip that fails again after Forget is logged again.
        e.logged = true;
    }
    return e.clip;
}

void AudioClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) return;
    // This also replaces a cached failure, and no file is read for the name until Forget.
    loaded_[clip->name()] = Entry{clip, "", false};
}

std::vector<std::string> AudioClipLibrary::Names() const {
    // The set sorts the names and merges a clip that has both files into one.
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string ext = entry.path().extension().string();
        const std::string stem = entry.path().stem().string();
        if (entry.is_regular_file() && (ext == ".json" || ext == ".wav") && ValidName(stem))
            names.insert(stem);
    }
    return {names.begin(), names.end()};
}

}  // namespace tw
