#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/TextLayout.h"

namespace tw {

// Laid-out texts and rendered lines of one device, kept while they are drawn. A string unused for a
// few seconds' worth of frames is dropped, so counters that change every frame do not pile up.
class TextCache {
public:
    struct Line {
        TextureId texture = 0;
        int width = 0, height = 0;  // pixels
    };
    struct Layout {
        std::vector<TextLine> lines;
        FontMetrics metrics;
    };

    explicit TextCache(RenderDevice& device) : device_(device) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // wrapWidth 0 breaks only at '\n'.
    const Layout& GetLayout(FontFace face, int pixelSize, float wrapWidth, std::string_view text);
    Line GetLine(FontFace face, int pixelSize, const std::string& text);
    // Ages the entries; call once per frame.
    void EndFrame();
    void Clear();
    size_t LineCount() const { return lines_.size(); }

    static constexpr long kKeepFrames = 300;
    static constexpr size_t kMaxEntries = 4096;

private:
    struct LineEntry {
        Line line;
        long lastUsed = 0;
    };
    struct LayoutEntry {
        Layout layout;
        long lastUsed = 0;
    };
    void Evict(long olderThan);

    RenderDevice& device_;
    std::unordered_map<std::string, LineEntry> lines_;
    std::unordered_map<std::string, LayoutEntry> layouts_;
    long frame_ = 0;
    std::string key_;
};

}  // namespace tw
