/*
 * Finds a template's JSON by its resource path, reading the file on the first request and
 * answering from a cache afterwards. Failures are cached too, so a missing or broken template is
 * logged once and gives null until its entry is dropped.
 */
#include "engine/reflect/Prefab.h"

#include <algorithm>
#include <map>

#include "engine/core/Content.h"
#include "engine/core/ContentWatch.h"
#include "engine/core/Log.h"

namespace tw {

namespace {

// Templates by resource path, read once; a template whose file changes on disk is read again.
std::map<std::string, std::optional<Json>>& Cache() {
    static std::map<std::string, std::optional<Json>> cache;
    static const int listener = ContentWatch::AddListener([](const auto& changed) {
        std::erase_if(cache, [&](const auto& entry) {
            // An entry whose file cannot be found is dropped on any change, so the next Get looks
            // for it again.
            const auto file = Content::ResolveTemplate(entry.first);
            return file.empty() || std::find(changed.begin(), changed.end(), file) != changed.end();
        });
    });
    (void)listener;
    return cache;
}

}  // namespace

const Json* Prefab::Get() const {
    auto& cache = Cache();
    if (path.empty()) return nullptr;
    auto it = cache.find(path);
    if (it == cache.end()) {
        std::optional<Json> loaded;
        auto file = Content::ResolveTemplate(path);
        if (file.empty()) {
            Log::Error("template \"" + path + "\" not found under " + Content::Root().string());
        } else {
            std::string error;
            loaded = Content::ReadJson(file, error);
            if (!loaded) Log::Error(error);
        }
        it = cache.emplace(path, std::move(loaded)).first;
    }
    // The pointer leads into the cache: adding entries does not move it, but erasing this one ends
    // it.
    return it->second ? &*it->second : nullptr;
}

}  // namespace tw
