#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace tw {

// The clips of one folder, by name: "<folder>/<name>.json" (a recipe) or "<name>.wav". Each is loaded
// on first use and kept. A clip that fails to load reads as missing from then on.
class AudioClipLibrary {
public:
    explicit AudioClipLibrary(std::filesystem::path folder);

    // The game's sounds: "sounds" under the content root (it follows Content::SetRoot).
    static AudioClipLibrary& Content();

    // The clip, or null with the reason in `error` (the file and field for a broken recipe).
    AudioClipPtr Load(std::string_view name, std::string& error);
    // The clip, or null with the reason written to the log once.
    AudioClipPtr Get(std::string_view name);
    // Makes a clip made in code available by its name (tests, generated sounds).
    void Add(AudioClipPtr clip);
    // Lets go of a loaded clip; the next use loads its file again. Sources keep the clip they hold.
    void Forget(std::string_view name);

    bool Exists(std::string_view name) const;
    std::vector<std::string> Names() const;  // every clip file in the folder, sorted
    const std::filesystem::path& folder() const { return folder_; }

private:
    struct Entry {
        AudioClipPtr clip;
        std::string error;
        bool logged = false;
    };
    std::filesystem::path Find(std::string_view name) const;
    Entry& Fetch(std::string_view name);

    std::filesystem::path folder_;
    std::map<std::string, Entry, std::less<>> loaded_;
};

}  // namespace tw
