#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"

namespace tw {
namespace {

std::filesystem::path DefaultContentRoot() {
    if (const char* env = std::getenv("TAPWALK_CONTENT_DIR"); env && *env) return env;
#ifdef TAPWALK_DEFAULT_CONTENT_DIR
    return TAPWALK_DEFAULT_CONTENT_DIR;
#else
    return "content";
#endif
}

std::unique_ptr<AudioClipLibrary>& ContentLibrary() {
    static std::unique_ptr<AudioClipLibrary> library;
    return library;
}

std::filesystem::path& ContentRoot() {
    static std::filesystem::path root = DefaultContentRoot();
    return root;
}

// Clip names are plain identifiers; anything else could reach outside the folder.
bool ValidName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

}  // namespace

AudioClipLibrary::AudioClipLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path AudioClipLibrary::ContentFolder() {
    return ContentRoot() / "sounds";
}

AudioClipLibrary& AudioClipLibrary::Content() {
    if (!ContentLibrary()) ContentLibrary() = std::make_unique<AudioClipLibrary>(ContentFolder());
    return *ContentLibrary();
}

void AudioClipLibrary::SetContentRoot(const std::filesystem::path& contentRoot) {
    ContentRoot() = contentRoot;
    ContentLibrary().reset();
}

std::filesystem::path AudioClipLibrary::Find(std::string_view name) const {
    if (!ValidName(name)) return {};
    for (const char* ext : {".json", ".wav"}) {
        std::filesystem::path p = folder_ / (std::string(name) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

bool AudioClipLibrary::Exists(std::string_view name) const {
    return !Find(name).empty();
}

AudioClipPtr AudioClipLibrary::Get(std::string_view name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    AudioClipPtr clip;
    const std::filesystem::path path = Find(name);
    if (path.empty()) {
        Log::Error("audio: no sound \"" + std::string(name) + "\" in " + folder_.string());
    } else {
        try {
            clip = std::make_shared<const AudioClip>(LoadClipFile(path));
        } catch (const AudioClipError& e) {
            Log::Error(std::string("audio: ") + e.what());
        }
    }
    loaded_.emplace(std::string(name), clip);
    return clip;
}

std::vector<std::string> AudioClipLibrary::Names() const {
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
