#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace tw {

// The clips of one folder, by name: "<folder>/<name>.json" (a recipe) or "<name>.wav". Each is loaded
// on first use and kept. A clip that fails to load is logged once, with the reason, and reads as
// missing from then on.
class AudioClipLibrary {
public:
    explicit AudioClipLibrary(std::filesystem::path folder);

    // The game's sounds: content/sounds under the content folder.
    static AudioClipLibrary& Content();
    static std::filesystem::path ContentFolder();
    // Points Content() at another content folder (the command line's --content); drops loaded clips.
    static void SetContentRoot(const std::filesystem::path& contentRoot);

    AudioClipPtr Get(std::string_view name);
    bool Exists(std::string_view name) const;
    std::vector<std::string> Names() const;  // every clip file in the folder, sorted
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path Find(std::string_view name) const;

    std::filesystem::path folder_;
    std::map<std::string, AudioClipPtr, std::less<>> loaded_;
};

}  // namespace tw
