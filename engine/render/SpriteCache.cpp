/*
 * Turns SVG files into textures on demand and keeps them by sprite name and pixel size. Get loads
 * the entry, rounds the wanted size up to a step and, on a first request, rasterises the text and
 * sends the pixels to Pack or Upload; failures end at the shared placeholder. Entries own their
 * unpacked textures while pages_ owns the atlas textures, and Release tells the two apart by
 * looking in pages_. A change on disk reaches Forget through the ContentWatch listener, so the
 * next use reads the file again.
 */
#include "engine/render/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/ContentWatch.h"
#include "engine/core/Log.h"

namespace tw {
namespace {

// Sprite names come from content files: keep them inside the sprite folder.
bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    // Whole path parts are compared, so "hero/../x" is refused while "a..b" passes.
    for (const auto& part : std::filesystem::path(name)) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

}  // namespace

SpriteCache::SpriteCache(RenderDevice& device, std::filesystem::path spriteDir)
    : device_(device), dir_(std::move(spriteDir)) {
    listener_ = ContentWatch::AddListener([this](const auto& changed) {
        for (const auto& file : changed)
            if (const std::string name = ContentWatch::NameIn(file, dir_, ".svg"); !name.empty()) Forget(name);
    });
}

SpriteCache::~SpriteCache() {
    // The listener captures this, so it goes before anything it could touch.
    ContentWatch::RemoveListener(listener_);
    ClearRasters();
    if (placeholder_.texture) device_.DestroyTexture(placeholder_.texture);
}

void SpriteCache::ClearRasters() {
    for (auto& [name, entry] : entries_) {
        // Release looks textures up in pages_, so the pages must still be listed here; clearing
        // them first would make it destroy a shared page once per raster.
        for (auto& [size, raster] : entry.rasters) Release(raster);
        entry.rasters.clear();
        // Gives sprites that failed to rasterise another try.
        entry.rasterFailed = false;
    }
    for (const Page& p : pages_) device_.DestroyTexture(p.texture);
    pages_.clear();
}

namespace {
bool Opaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}
}  // namespace

SpriteCache::Raster SpriteCache::Upload(const std::vector<uint8_t>& rgba, int width, int height) {
    Raster r{device_.CreateTexture(width, height, rgba.data()), width, height};
    r.opaque = Opaque(rgba);
    return r;
}

SpriteCache::Raster SpriteCache::Pack(const std::vector<uint8_t>& rgba, int width, int height) {
    // Each picture sits in a one-pixel frame of its own edge pixels, so that filtering at its border
    // never reaches a neighbour.
    const int w = width + 2, h = height + 2;
    // First fit over the pages. A picture too wide for the rest of the shelf starts the next one:
    // frames 514 wide fit three to a shelf, as a fourth would end at 2056. Only the newest shelf
    // is filled, so a taller picture can still raise its height.
    Page* page = nullptr;
    for (Page& p : pages_) {
        if (p.x + w > kAtlasSize) {
            p.shelfY += p.shelfHeight;
            p.x = 0;
            p.shelfHeight = 0;
        }
        if (p.shelfY + h <= kAtlasSize) {
            page = &p;
            break;
        }
    }
    if (!page) {
        const TextureId texture = device_.CreateTexture(kAtlasSize, kAtlasSize, nullptr);
        // Without a new page the picture still gets a texture of its own, just no shared draw
        // call.
        if (texture == 0) return Upload(rgba, width, height);
        pages_.push_back({texture, 0, 0, 0});
        page = &pages_.back();
    }
    padded_.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Clamping repeats the border: rows 0 and 1 both read source row 0, and the last two both
        // read row height - 1.
        const int sy = std::clamp(y - 1, 0, height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - 1, 0, width - 1);
            std::memcpy(&padded_[(static_cast<size_t>(y) * w + x) * 4], &rgba[(static_cast<size_t>(sy) * width + sx) * 4], 4);
        }
    }
    const PixelRect at{page->x, page->shelfY, w, h};
    if (!device_.UpdateTexture(page->texture, at, padded_.data())) return Upload(rgba, width, height);
    // The shelf advances only after a successful update, so a failed one takes no space.
    page->x += w;
    page->shelfHeight = std::max(page->shelfHeight, h);
    Raster r{page->texture, width, height};
    const float size = static_cast<float>(kAtlasSize);
    // The + 1 skips the frame: a picture 100 wide placed at x = 0 spans u from 1/2048 to 101/2048.
    r.uv0 = {static_cast<float>(at.x + 1) / size, static_cast<float>(at.y + 1) / size};
    r.uv1 = {static_cast<float>(at.x + 1 + width) / size, static_cast<float>(at.y + 1 + height) / size};
    r.opaque = Opaque(rgba);
    return r;
}

void SpriteCache::Forget(const std::string& name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return;
    for (auto& [size, raster] : it->second.rasters) Release(raster);
    entries_.erase(it);
}

void SpriteCache::Release(const Raster& raster) {
    const bool packed =
        std::any_of(pages_.begin(), pages_.end(), [&](const Page& p) { return p.texture == raster.texture; });
    if (!packed) device_.DestroyTexture(raster.texture);
}

int SpriteCache::StepAbove(float pixels) {
    // 16 · 2^(k/8): 16, 17, 19, 21, 23, 25, 27, 29, 32, ... 152, 166, 181, ... 2048.
    if (!(pixels > 16.0f)) return 16;
    // The small subtraction keeps exact steps from rounding up to the next one: 32 gives k = 8 and
    // stays 32. For 100, k is 22 and the result 108.
    const float k = std::ceil(8.0f * std::log2(pixels / 16.0f) - 1e-4f);
    const int step = static_cast<int>(std::lround(16.0f * std::exp2(k / 8.0f)));
    // Rounding to a whole pixel must not fall below the request; the cap comes last and wins over
    // it.
    return std::min(std::max(step, static_cast<int>(std::ceil(pixels))), kMaxRasterSize);
}

SpriteCache::Entry& SpriteCache::Load(const std::string& name) {
    auto it = entries_.find(name);
    if (it != entries_.end()) return it->second;
    // The entry is made before any check, so a bad name or file is remembered and logged once, not
    // on every call. References to it survive later insertions but not Forget.
    Entry& e = entries_[name];
    e.info.name = name;
    e.info.worldSize = {1, 1};  // the placeholder's size
    e.info.svgSize = {kSvgUnitsPerWorldUnit, kSvgUnitsPerWorldUnit};

    if (!SafeName(name)) {
        Log::Error("Sprite name \"" + name + "\" is not a path inside " + dir_.string() +
                   "; drawing a placeholder");
        return e;
    }
    const std::filesystem::path file = dir_ / (name + ".svg");
    ContentWatch::NoteRead(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Sprite \"" + name + "\" is missing: " + file.string() +
                   " cannot be opened; drawing a placeholder");
        return e;
    }
    std::ostringstream text;
    text << in.rdbuf();
    e.source = text.str();
    std::string error;
    // Parsed into a local, so a broken file leaves the entry's placeholder values untouched.
    SpriteInfo info;
    info.name = name;
    if (!ParseSvgSpriteInfo(e.source, info, error)) {
        Log::Error("Sprite file " + file.string() + " is broken: " + error + "; drawing a placeholder");
        e.source.clear();
        return e;
    }
    e.info = info;
    return e;
}

const SpriteInfo& SpriteCache::Info(const std::string& name) {
    return Load(name).info;
}

SpriteCache::Raster SpriteCache::Placeholder() {
    if (placeholder_.texture) return placeholder_;
    // Magenta and dark checks: impossible to mistake for art.
    constexpr int kSize = 16;
    std::vector<uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool on = ((x / 4) + (y / 4)) % 2 == 0;
            uint8_t* p = &rgba[(y * kSize + x) * 4];
            p[0] = on ? 255 : 40;
            p[1] = on ? 0 : 20;
            p[2] = on ? 255 : 40;
            p[3] = 255;
        }
    }
    // If this fails the texture stays 0 and the next call tries again.
    placeholder_ = {device_.CreateTexture(kSize, kSize, rgba.data()), kSize, kSize};
    return placeholder_;
}

SpriteCache::Raster SpriteCache::Get(const std::string& name, float pixelWidth, float pixelHeight, bool own) {
    Entry& e = Load(name);
    if (!e.info.found || e.rasterFailed) return Placeholder();

    // Rasterise at the larger of the two scales so neither axis is magnified.
    const Vector2 svg = e.info.svgSize;
    const float scale = std::max(std::fabs(pixelWidth) / svg.x, std::fabs(pixelHeight) / svg.y);
    const bool wide = svg.x >= svg.y;
    // An SVG of 200 × 50 asked for at 80 × 10 has scale 0.4, so its long side of 80 steps up to 83
    // and the raster is 83 × 21.
    const int longSide = StepAbove((wide ? svg.x : svg.y) * scale);
    const float stepScale = static_cast<float>(longSide) / (wide ? svg.x : svg.y);
    const int w = std::max(1, static_cast<int>(std::lround(svg.x * stepScale)));
    const int h = std::max(1, static_cast<int>(std::lround(svg.y * stepScale)));

    // Folded into the key, so a large sprite asked for with and without own shares one raster.
    own = own || std::max(w, h) > kMaxPacked;
    auto key = std::make_tuple(w, h, own);
    auto it = e.rasters.find(key);
    if (it != e.rasters.end()) return it->second;

    std::string error;
    Raster r;
    int rw = 0, rh = 0;
    ++rasterisations_;
    if (device_.RasteriseSvgPixels(e.source, w, h, rw, rh, pixels_, error) && rw > 0 && rh > 0)
        r = own ? Upload(pixels_, rw, rh) : Pack(pixels_, rw, rh);
    // The scratch buffer is kept between calls unless a large raster has grown it past 1 MiB.
    if (pixels_.size() > static_cast<size_t>(kMaxPacked) * kMaxPacked * 4) std::vector<uint8_t>().swap(pixels_);
    if (r.texture == 0 && error.empty()) error = "cannot make a texture of it";
    if (r.texture == 0) {
        Log::Error("Sprite file " + (dir_ / (name + ".svg")).string() + " cannot be drawn: " + error +
                   "; drawing a placeholder");
        // Holds for every size of the sprite, so it is not rasterised and logged again each frame;
        // ClearRasters or Forget lifts it.
        e.rasterFailed = true;
        return Placeholder();
    }
    e.rasters[key] = r;
    return r;
}

}  // namespace tw
