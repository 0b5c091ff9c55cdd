#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Geometry2D.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SvgSprite.h"

namespace tw {

class TextCache;

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Where a painter finds its sprites and fonts.
struct PainterDef {
    std::filesystem::path spriteDir;  // empty: the content folder's sprites/
    std::string fontPath = kDefaultFontPath;
    std::string boldFontPath = kDefaultBoldFontPath;  // a missing bold face falls back to the regular one
};

// How to draw a sprite. Sizes are local units; the transform turns them into pixels.
struct SpriteDraw {
    Vector2 size{};  // zero: the sprite's natural size in world units (viewBox / 100)
    Color tint = Color::white();
    bool flipX = false, flipY = false;  // mirror about the pivot
    // Texture offset and tiling, in texture sizes, with +y upwards as materials have it: offset
    // (0.5, 0) slides the picture half its width to the left. The texture repeats.
    Vector2 uvOffset{};
    Vector2 uvScale{1, 1};
    // Nine-patch: the sprite's data-border corners keep their natural size, the rest stretches to size.
    bool sliced = false;
    // Local units per world unit for a nine-patch's corners: 1 in the world; an interface drawing in
    // canvas pixels passes its pixels per unit so that corners keep their size on screen.
    float sliceScale = 1;
};

// Fill and outline of a shape; the outline's width is local units, centred on the edge, and a zero
// width or a clear colour draws none.
struct ShapeStyle {
    Color fill = Color::white();
    Color outline = Color::clear();
    float outlineWidth = 0;
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
    float size = 32;  // font size in local units; rasterised at this many pixels
    bool bold = false;
    Color color = Color::white();
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;          // break lines to the box's width
    float lineSpacing = 1.0f;  // multiplies the font's line height
};

// One 8-bit RGBA pixel of a frame.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

// One drawing API over both backends: a window and an off-screen picture. Every call draws in pixels
// (origin at the top-left, y down) through an Affine2D from the shape's local units; see Affine2D.h
// for carrying a world pose over. Drawing is batched and blended with straight alpha.
class Painter {
public:
    // nullptr, with the reason in error, when the window cannot open.
    static std::unique_ptr<Painter> OpenWindow(const WindowDef& window, const PainterDef& def,
                                               std::string& error);
    static std::unique_ptr<Painter> CreateOffscreen(int width, int height, const PainterDef& def,
                                                    std::string& error);
    // Over any backend, such as one that records what it is asked to draw.
    static std::unique_ptr<Painter> Create(std::unique_ptr<RenderDevice> device, const PainterDef& def);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool IsWindow() const;
    int Width() const;  // pixels; a window's follow its resizing
    int Height() const;

    void BeginFrame(Color clear);
    // Shows the frame in a window; finishes an off-screen one.
    void EndFrame();

    // Only pixels inside the rectangle (pixels: x, y is its top-left corner) are drawn until popped.
    // Nested clips intersect.
    void PushClip(Rect pixels);
    void PopClip();

    // Sprites: content/sprites/<name>.svg (or the def's folder). Metadata is read on first use.
    const SpriteInfo& Sprite(const std::string& name);
    // Draws the sprite's quad around its pivot (the local origin).
    void DrawSprite(const std::string& name, const Affine2D& xf, const SpriteDraw& draw = {});
    // Draws the sprite filling rect (x, y its top-left corner, local units) whatever its pivot, as an
    // interface image does; draw.size is ignored and flips mirror about the rectangle's centre.
    void DrawSpriteRect(const std::string& name, Rect rect, const Affine2D& xf, const SpriteDraw& draw = {});
    // Triangles of local points with per-vertex colour and, with a sprite, its texture.
    struct MeshVertex {
        Vector2 position;
        Color color = Color::white();
        Vector2 uv{};  // [0, 1], v down
    };
    void DrawMesh(std::span<const MeshVertex> vertices, std::span<const int> indices, const Affine2D& xf,
                  const std::string& sprite = {}, Vector2 spritePixels = {});

    // Shapes, in local units.
    void DrawPolygon(std::span<const Vector2> points, const Affine2D& xf, const ShapeStyle& style);
    // rect's x, y is its top-left corner in local (y-down) units.
    void DrawRect(Rect rect, const Affine2D& xf, const ShapeStyle& style);
    void DrawCircle(Vector2 centre, float radius, const Affine2D& xf, const ShapeStyle& style);
    // The round-ended shape around the segment a–b.
    void DrawCapsule(Vector2 a, Vector2 b, float radius, const Affine2D& xf, const ShapeStyle& style);
    void DrawPolyline(std::span<const Vector2> points, const Affine2D& xf, const LineStyle& style);

    // UTF-8 text laid out in box (x, y its top-left corner, local units).
    void DrawText(std::string_view utf8, Rect box, const Affine2D& xf, const TextStyle& style);
    // Width and height of the laid-out text, local units; wrapWidth 0 breaks only at '\n'.
    Vector2 MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0);

    // Read-back of what has been drawn so far in this frame.
    Pixel ReadPixel(int x, int y);
    std::vector<uint8_t> ReadPixels();  // RGBA rows, top first
    bool SavePng(const std::filesystem::path& file, std::string& error);

    // SVG rasterisations so far: each sprite is rasterised once per size step.
    int SpriteRasterisations() const;
    struct FrameStats {
        int drawCalls = 0;
        int triangles = 0;
    };
    // Counts of the last finished frame.
    const FrameStats& LastFrameStats() const { return lastStats_; }

private:
    Painter(std::unique_ptr<RenderDevice> device, const PainterDef& def);
    void SpriteQuad(const SpriteInfo& info, const Affine2D& xf, Vector2 p0, Vector2 size, Vector2 mirrorAt,
                    const SpriteDraw& draw);
    void SpriteTriangles(const SpriteInfo& info, const SpriteCache::Raster& raster, const Affine2D& xf,
                         Vector2 p0, Vector2 size, Vector2 mirrorAt, const SpriteDraw& draw, bool sliced);
    // Starts a new batch unless the last one has this texture and blend mode.
    void Use(TextureId texture, BlendMode blend = BlendMode::Blend);
    // Moves the texture coordinates of the vertices from `first` on into the raster's atlas place.
    void PlaceUvs(size_t first, Vector2 uv0, Vector2 uv1);
    void Flush();
    void ApplyClip();
    void Shape(std::span<const Vector2> ring, bool convexRing, Vector2 centre, const Affine2D& xf,
               const ShapeStyle& style);
    int SegmentsFor(float radius, const Affine2D& xf) const;
    static float Feather(const Affine2D& xf);
    static float PixelArea(std::span<const Vector2> ring, const Affine2D& xf);

    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextCache> texts_;
    TriangleList batch_;
    TextureId batchTexture_ = 0;
    BlendMode batchBlend_ = BlendMode::Blend;
    std::vector<Rect> clips_;
    std::vector<Vector2> scratch_;
    FrameStats stats_, lastStats_;
    bool hasFonts_ = false;
};

}  // namespace tw
