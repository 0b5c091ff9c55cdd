#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/render/RenderDevice.h"
#include "engine/render/SvgSprite.h"

namespace tw {

// SVG sprites of one device, each rasterised once per pixel size and kept. Sizes are rounded up to
// steps of about 9 % so that a sprite scaled by a tween reuses a few rasters instead of making one
// per frame. A missing or broken sprite is logged once and drawn as a checkered placeholder.
class SpriteCache {
public:
    struct Raster {
        TextureId texture = 0;
        int width = 0, height = 0;  // pixels
    };

    SpriteCache(RenderDevice& device, std::filesystem::path spriteDir);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // name is a path below the sprite folder without ".svg" ("hero/Idle"); read once.
    const SpriteInfo& Info(const std::string& name);
    // A raster at least pixelWidth × pixelHeight (keeping the sprite's aspect, within one size step).
    Raster Get(const std::string& name, float pixelWidth, float pixelHeight);

    // SVG rasterisations done so far (each new name and size step is one).
    int Rasterisations() const { return rasterisations_; }
    const std::filesystem::path& SpriteDir() const { return dir_; }
    // Drops every raster (metadata stays).
    void ClearRasters();

    // The size step a pixel length is rounded up to.
    static int StepAbove(float pixels);
    static constexpr int kMaxRasterSize = 2048;

private:
    struct Entry {
        SpriteInfo info;
        std::string source;  // the SVG text
        std::map<std::pair<int, int>, Raster> rasters;
        bool rasterFailed = false;
    };
    Entry& Load(const std::string& name);
    Raster Placeholder();

    RenderDevice& device_;
    std::filesystem::path dir_;
    std::unordered_map<std::string, Entry> entries_;
    Raster placeholder_;
    int rasterisations_ = 0;
};

}  // namespace tw
