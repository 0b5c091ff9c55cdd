/*
 * Reads a sprite's SVG description on first request and answers later requests from a cache keyed
 * by file path. A content change drops the entry, so the next request reads the file again.
 */
#include "engine/ui/UiSprites.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Content.h"
#include "engine/core/ContentWatch.h"
#include "engine/core/Log.h"

namespace tw {

const SpriteInfo& UiSpriteInfo(const std::string& name) {
    static std::map<std::string, SpriteInfo> cache;
    // The static initialiser registers the listener once, on the first call. Erasing works only
    // while the reported paths are spelled like the cache keys.
    static const int listener = ContentWatch::AddListener([](const auto& changed) {
        for (const auto& file : changed) cache.erase(file.string());
    });
    (void)listener;
    const std::filesystem::path file = Content::Path("sprites") / (name + ".svg");
    auto it = cache.find(file.string());
    if (it != cache.end()) return it->second;
    ContentWatch::NoteRead(file);
    SpriteInfo info;
    info.name = name;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("sprite \"" + name + "\": cannot read " + file.string());
    } else {
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (ParseSvgSpriteInfo(text.str(), info, error))
            info.found = true;
        else
            Log::Error("sprite \"" + name + "\" (" + file.string() + "): " + error);
    }
    // Failures are cached too, so a bad sprite is not read and logged on every request.
    return cache.emplace(file.string(), info).first->second;
}

}  // namespace tw
