/*
 * Detects edits to noted files by comparing disk stamps and passes lists of changed files to
 * listeners. NoteRead records a baseline, Poll compares against it, and Forget calls the
 * listeners. Poll does not call Forget itself, so its caller has to hand the result on. The file
 * map is used under the mutex.
 */
#include "engine/core/ContentWatch.h"

#include <map>
#include <mutex>
#include <system_error>

namespace tw {
namespace {

struct Stamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const std::filesystem::path& file) {
    std::error_code ec;
    Stamp s;
    s.written = std::filesystem::last_write_time(file, ec);
    // A file whose time cannot be read gets the default stamp, so appearing and vanishing show up
    // as ordinary stamp differences.
    if (ec) return {};
    s.exists = true;
    s.size = std::filesystem::file_size(file, ec);
    return s;
}

struct Watched {
    Stamp reported;  // as the game last read or reloaded it
    Stamp seen;      // at the last poll
};

struct State {
    bool enabled = false;
    std::mutex mutex;  // scenes are parsed on worker threads too
    std::map<std::filesystem::path, Watched> files;
    std::map<int, ContentWatch::Listener> listeners;
    int nextId = 1;
};
State& S() {
    static State s;
    return s;
}

}  // namespace

void ContentWatch::Enable(bool on) { S().enabled = on; }
bool ContentWatch::Enabled() { return S().enabled; }

void ContentWatch::NoteRead(const std::filesystem::path& file) {
    State& s = S();
    if (!s.enabled) return;
    std::lock_guard lock(s.mutex);
    // The first note stands: reading a file again before the next poll does not hide a change made
    // in between.
    if (s.files.contains(file)) return;
    const Stamp now = StampOf(file);
    s.files[file] = {now, now};
}

std::vector<std::filesystem::path> ContentWatch::Poll(bool settledOnly) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    std::vector<std::filesystem::path> changed;
    for (auto& [file, w] : s.files) {
        const Stamp now = StampOf(file);
        // Suppose a noted file grows from 10 to 20 bytes. The first settled poll sees 20 against a
        // seen 10 and holds it back; the next sees 20 twice and reports it; the one after is
        // silent, since reported is now 20 as well.
        const bool settled = !settledOnly || now == w.seen;
        w.seen = now;
        if (settled && now != w.reported) {
            w.reported = now;
            changed.push_back(file);
        }
    }
    return changed;
}

bool ContentWatch::IsNoted(const std::filesystem::path& file) {
    std::lock_guard lock(S().mutex);
    return S().files.contains(file);
}

int ContentWatch::AddListener(Listener listener) {
    State& s = S();
    const int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void ContentWatch::RemoveListener(int id) { S().listeners.erase(id); }

void ContentWatch::Forget(const std::vector<std::filesystem::path>& changed) {
    if (changed.empty()) return;
    // Listeners run in ascending id, which is the order they were added.
    for (auto& [id, listener] : S().listeners) listener(changed);
}

std::string ContentWatch::NameIn(const std::filesystem::path& file, const std::filesystem::path& folder,
                                 const std::string& extension) {
    if (file.extension() != extension) return {};
    // Compared as text, without touching the disk; a result starting with ".." lies outside the
    // folder.
    const std::filesystem::path rel = file.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == "..") return {};
    std::string name = rel.generic_string();
    name.resize(name.size() - extension.size());
    return name;
}

void ContentWatch::Clear() {
    std::lock_guard lock(S().mutex);
    S().files.clear();
}

}  // namespace tw
