/*
 * Keeps line breaks and rendered line textures between frames in two maps that share a key format
 * and a frame counter. Each lookup stamps its entry with the current frame, and EndFrame advances
 * the counter and drops stale entries. The cache owns the textures and frees them through the
 * device, which must therefore outlive it.
 */
#include "engine/render/TextCache.h"

#include <algorithm>
#include <cstdio>

namespace tw {
namespace {

// The text goes last, so a '|' inside it cannot be confused with a separator. Wrap widths that
// agree to two decimals share an entry.
void MakeKey(std::string& key, FontFace face, int pixelSize, float wrapWidth, std::string_view text) {
    char head[48];
    std::snprintf(head, sizeof head, "%d|%d|%.2f|", static_cast<int>(face), pixelSize, wrapWidth);
    key.assign(head);
    key.append(text);
}

}  // namespace

TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
    for (auto& [key, e] : lines_) device_.DestroyTexture(e.line.texture);
    lines_.clear();
    layouts_.clear();
}

// The reference stays valid until its entry is evicted or cleared; adding other layouts does not
// move it.
const TextCache::Layout& TextCache::GetLayout(FontFace face, int pixelSize, float wrapWidth,
                                              std::string_view text) {
    MakeKey(key_, face, pixelSize, wrapWidth, text);
    auto it = layouts_.find(key_);
    if (it == layouts_.end()) {
        LayoutEntry e;
        e.layout.metrics = device_.Metrics(face, pixelSize);
        e.layout.lines = BreakLines(text, wrapWidth, [&](std::string_view s) {
            return static_cast<float>(device_.MeasureText(face, pixelSize, s));
        });
        it = layouts_.emplace(key_, std::move(e)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.layout;
}

TextCache::Line TextCache::GetLine(FontFace face, int pixelSize, const std::string& text) {
    MakeKey(key_, face, pixelSize, 0, text);
    auto it = lines_.find(key_);
    if (it == lines_.end()) {
        LineEntry e;
        // The caller gets a copy of the entry, but the texture still belongs to the cache and must
        // not be destroyed by the caller.
        e.line.texture = device_.RenderText(face, pixelSize, text, e.line.width, e.line.height);
        it = lines_.emplace(key_, e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.line;
}

void TextCache::EndFrame() {
    ++frame_;
    // The counter has already moved on: after frame 10 it is 11, so stamps below 9 go and frames 9
    // and 10 stay.
    if (lines_.size() + layouts_.size() > kMaxEntries) {
        // Too many strings at once: keep only what the last few frames drew.
        Evict(frame_ - 2);
    } else if (frame_ % 60 == 0) {
        // Checked at every 60th frame, so an unused entry goes 301 to 360 frames after its last
        // use.
        Evict(frame_ - kKeepFrames);
    }
}

void TextCache::Evict(long olderThan) {
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (it->second.lastUsed < olderThan) {
            // The entry holds the texture's id, so the texture is destroyed before the entry is
            // erased.
            device_.DestroyTexture(it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(layouts_, [&](const auto& kv) { return kv.second.lastUsed < olderThan; });
}

}  // namespace tw
