#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tw {

// The content files the game has read, watched on disk so that a running game can take up an edit.
// Loaders note each file they read (also one they could not: it may yet appear); caches of what was
// read listen for changes so that they can let go of a file that changed. Off until Enable: then
// noting costs nothing.
class ContentWatch {
public:
    static void Enable(bool on);
    static bool Enabled();
    static void NoteRead(const std::filesystem::path& file);
    // Files noted whose size or modification time changed (or that appeared or went) since they were
    // noted or last reported. Settled, only those that have stayed as they are since the poll before,
    // so that a file an editor is still writing waits for the next poll.
    static std::vector<std::filesystem::path> Poll(bool settled = true);
    static bool IsNoted(const std::filesystem::path& file);

    // Caches drop what they keep of the files; the next use reads them again.
    using Listener = std::function<void(const std::vector<std::filesystem::path>& changed)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static void Forget(const std::vector<std::filesystem::path>& changed);

    // "hero/Idle" for <folder>/hero/Idle.svg and the extension ".svg"; empty when the file is not one
    // of the folder's.
    static std::string NameIn(const std::filesystem::path& file, const std::filesystem::path& folder,
                              const std::string& extension);

    // Drops every noted file (tests).
    static void Clear();
};

}  // namespace tw
