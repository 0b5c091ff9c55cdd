#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace tw {

// A texture owned by a device; 0 is none.
using TextureId = uint32_t;

// One vertex as the device draws it: pixel position (y down), 8-bit colour that multiplies the
// texture, texture coordinates in [0, 1] (v down).
struct RenderVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// How triangles meet what is already drawn: blended with straight alpha, or copied over it (for
// opaque pictures, where the result is the same and the software renderer is several times faster).
enum class BlendMode { Blend, Copy };

struct FontMetrics {
    int height = 0;    // pixels from the top of the tallest glyph to the bottom of the lowest
    int lineSkip = 0;  // recommended pixels from one baseline to the next
    int ascent = 0;
};

enum class FontFace { Regular = 0, Bold = 1 };

// A window to open; portrait by default, resizable, without vertical sync.
struct WindowDef {
    std::string title = "Tapwalk";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = false;
    // Drawn at the display's own pixels where the system scales windows (a browser's device pixel
    // ratio): the painter's size is then in those pixels.
    bool highDpi = false;
};

// What a drawing backend provides. The painter turns every drawing call into triangles and textures;
// the window and the off-screen backends implement this with the same code.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual bool IsWindow() const = 0;
    // Output size in pixels; a window's follows its resizing.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Clear(Color color) = 0;
    virtual void DrawTriangles(TextureId texture, const RenderVertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // Applies to the triangles drawn after it; Blend until set.
    virtual void SetBlend(BlendMode mode) = 0;
    // nullptr clips nothing.
    virtual void SetClip(const PixelRect* rect) = 0;
    // Shows the frame (window) or finishes every pending drawing (off-screen).
    virtual void Present() = 0;

    // Rasterises an SVG document to at most width × height pixels keeping its aspect; 0 on failure.
    virtual TextureId RasteriseSvg(std::string_view svg, int width, int height, int& outWidth, int& outHeight,
                                   std::string& error) = 0;
    // The same rasterisation as tightly packed RGBA8 rows, top row first, for packing into an atlas.
    virtual bool RasteriseSvgPixels(std::string_view svg, int width, int height, int& outWidth, int& outHeight,
                                    std::vector<uint8_t>& rgba, std::string& error) = 0;
    // From tightly packed RGBA8 rows, top row first; nullptr makes it transparent.
    virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    // Overwrites a part of a texture with tightly packed RGBA8 rows.
    virtual bool UpdateTexture(TextureId texture, const PixelRect& rect, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    // Fonts: a face's file is checked when set; sizes are opened when first used.
    virtual bool SetFont(FontFace face, const std::string& path, std::string& error) = 0;
    virtual bool HasFont(FontFace face) const = 0;
    virtual FontMetrics Metrics(FontFace face, int pixelSize) = 0;
    // Advance width of a UTF-8 string in pixels.
    virtual int MeasureText(FontFace face, int pixelSize, std::string_view utf8) = 0;
    // White text on transparent pixels, tinted when drawn; 0 for an empty string.
    virtual TextureId RenderText(FontFace face, int pixelSize, std::string_view utf8, int& outWidth,
                                 int& outHeight) = 0;

    // RGBA8 rows of a part of the current frame, top row first.
    virtual bool ReadPixels(const PixelRect& rect, std::vector<uint8_t>& rgba) = 0;
    // The current frame as a PNG file.
    virtual bool SavePng(const std::string& path, std::string& error) = 0;
};

// Both return nullptr and say why in error when the backend cannot start.
std::unique_ptr<RenderDevice> CreateWindowDevice(const WindowDef& def, std::string& error);
// Needs no display: a software renderer drawing into a memory surface.
std::unique_ptr<RenderDevice> CreateOffscreenDevice(int width, int height, std::string& error);

}  // namespace tw
