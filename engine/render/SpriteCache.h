#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/SvgSprite.h"

namespace tw {

// SVG sprites of one device, each rasterised once per pixel size and kept. Sizes are rounded up to
// steps of about 9 % so that a sprite scaled by a tween reuses a few rasters instead of making one
// per frame. A missing or broken sprite is logged once and drawn as a checkered placeholder.
//
// Rasters up to kMaxPacked pixels a side are packed into shared atlas pages, so that sprites drawn one
// after another share a texture and a draw call; larger ones, and rasters a material tiles (the
// texture must repeat), get a texture of their own.
class SpriteCache {
public:
    struct Raster {
        TextureId texture = 0;
        int width = 0, height = 0;  // pixels of the picture itself
        Vector2 uv0{0, 0}, uv1{1, 1};  // where it sits in the texture
        bool opaque = false;           // every pixel fully covered: it may be copied rather than blended
        // Maps a coordinate of the picture ([0, 1], v down) into the texture.
        Vector2 Uv(Vector2 uv) const { return {uv0.x + uv.x * (uv1.x - uv0.x), uv0.y + uv.y * (uv1.y - uv0.y)}; }
    };
    static constexpr int kAtlasSize = 2048;
    static constexpr int kMaxPacked = 512;

    SpriteCache(RenderDevice& device, std::filesystem::path spriteDir);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // name is a path below the sprite folder without ".svg" ("hero/Idle"); read once.
    const SpriteInfo& Info(const std::string& name);
    // A raster at least pixelWidth × pixelHeight (keeping the sprite's aspect, within one size step).
    // `own` asks for a texture of its own, which a repeating material needs.
    Raster Get(const std::string& name, float pixelWidth, float pixelHeight, bool own = false);

    // SVG rasterisations done so far (each new name and size step is one).
    int Rasterisations() const { return rasterisations_; }
    const std::filesystem::path& SpriteDir() const { return dir_; }
    // Drops every raster (metadata stays).
    void ClearRasters();
    int AtlasPages() const { return static_cast<int>(pages_.size()); }
    // Drops the sprite, rasters and metadata: its file is read again on next use. Its place in an
    // atlas page stays taken until the rasters are cleared.
    void Forget(const std::string& name);

    // The size step a pixel length is rounded up to.
    static int StepAbove(float pixels);
    static constexpr int kMaxRasterSize = 2048;

private:
    struct Entry {
        SpriteInfo info;
        std::string source;  // the SVG text
        std::map<std::tuple<int, int, bool>, Raster> rasters;
        bool rasterFailed = false;
    };
    // An atlas page fills shelf by shelf, left to right.
    struct Page {
        TextureId texture = 0;
        int shelfY = 0, shelfHeight = 0, x = 0;
    };
    Entry& Load(const std::string& name);
    Raster Placeholder();
    Raster Pack(const std::vector<uint8_t>& rgba, int width, int height);
    Raster Upload(const std::vector<uint8_t>& rgba, int width, int height);
    void Release(const Raster& raster);  // its own texture; a page's stays

    RenderDevice& device_;
    std::filesystem::path dir_;
    std::unordered_map<std::string, Entry> entries_;
    Raster placeholder_;
    std::vector<Page> pages_;
    std::vector<uint8_t> pixels_, padded_;
    int rasterisations_ = 0;
    int listener_ = 0;  // hears of sprite files changed on disk
};

}  // namespace tw
