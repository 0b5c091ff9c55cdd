/*
 * Turns sprites, meshes, shapes and text into triangles gathered in one batch, which reaches the
 * device only when something forces it out. A draw call first settles texture and blend mode
 * through Use, then appends its vertices and indices; Flush sends and empties the batch. Clip
 * changes, read-backs and the end of a frame flush first, so waiting triangles are drawn under the
 * state they were added with. BeginFrame opens a frame by resetting batch, clips and counters, and
 * EndFrame closes it by presenting and publishing the counters.
 */
#include "engine/render/Painter.h"

#include <cmath>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"

namespace tw {
namespace {

// Flush long before the device's index type or a frame's memory could matter.
constexpr size_t kBatchVertices = 32768;
// Opaque pictures and fills this many output pixels or larger are copied instead of blended, which is
// several times quicker in software; smaller ones stay blended, where they batch with their neighbours.
constexpr float kCopyPixels = 256 * 256;

// Rectangles that don't meet give a size of 0, not a negative one: x ranges 0 to 10 and 20 to 30
// yield x0 = 20, x1 = 10 and width 0, which Flush takes as nothing visible.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The share of the spare room that goes before the text: with 100 units spare, Center shifts by 50
// and Right by 100. When the text is larger than its box the spare room is negative, and centred
// text overhangs both sides equally.
float AlignFactor(TextAlignH a) {
    return a == TextAlignH::Left ? 0.0f : a == TextAlignH::Center ? 0.5f : 1.0f;
}
float AlignFactor(TextAlignV a) {
    return a == TextAlignV::Top ? 0.0f : a == TextAlignV::Middle ? 0.5f : 1.0f;
}

}  // namespace

Painter::Painter(std::unique_ptr<RenderDevice> device, const PainterDef& def) : device_(std::move(device)) {
    const std::filesystem::path dir = def.spriteDir.empty() ? Content::Path("sprites") : def.spriteDir;
    sprites_ = std::make_unique<SpriteCache>(*device_, dir);
    texts_ = std::make_unique<TextCache>(*device_);

    std::string error;
    // Without a regular face hasFonts_ stays false, so DrawText and MeasureText return early while
    // all other drawing still works.
    if (!device_->SetFont(FontFace::Regular, def.fontPath, error)) {
        Log::Error("Font file " + def.fontPath + " cannot be opened (" + error + "); text is not drawn");
        return;
    }
    hasFonts_ = true;
    if (!device_->SetFont(FontFace::Bold, def.boldFontPath, error)) {
        Log::Warning("Bold font file " + def.boldFontPath + " cannot be opened (" + error +
                     "); bold text uses the regular face");
        device_->SetFont(FontFace::Bold, def.fontPath, error);
    }
}

Painter::~Painter() {
    // The caches hand their textures back to the device, so they go first.
    texts_.reset();
    sprites_.reset();
}

std::unique_ptr<Painter> Painter::OpenWindow(const WindowDef& window, const PainterDef& def,
                                             std::string& error) {
    auto device = CreateWindowDevice(window, error);
    if (!device) return nullptr;
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<Painter>(new Painter(std::move(device), def));
}

std::unique_ptr<Painter> Painter::CreateOffscreen(int width, int height, const PainterDef& def,
                                                  std::string& error) {
    auto device = CreateOffscreenDevice(width, height, error);
    if (!device) return nullptr;
    return std::unique_ptr<Painter>(new Painter(std::move(device), def));
}

std::unique_ptr<Painter> Painter::Create(std::unique_ptr<RenderDevice> device, const PainterDef& def) {
    return std::unique_ptr<Painter>(new Painter(std::move(device), def));
}

bool Painter::IsWindow() const {
    return device_->IsWindow();
}
int Painter::Width() const {
    return device_->Width();
}
int Painter::Height() const {
    return device_->Height();
}
int Painter::SpriteRasterisations() const {
    return sprites_->Rasterisations();
}

// Triangles still waiting are dropped, not drawn, and clips left on the stack by the previous
// frame are forgotten.
void Painter::BeginFrame(Color clear) {
    batch_.Clear();
    stats_ = {};
    clips_.clear();
    device_->SetClip(nullptr);
    device_->Clear(clear);
}

// The flush precedes Present so that the last batch is part of the frame, and precedes the copy of
// stats_ so that it is counted. The text cache ends its frame once the batch no longer names any
// line texture.
void Painter::EndFrame() {
    Flush();
    device_->Present();
    texts_->EndFrame();
    lastStats_ = stats_;
}

// The vertex limit is checked only here, between shapes, so a single large shape may run past it
// and the next call starts afresh. Callers must read batch_.vertices.size() after this call, not
// before, because a flush restarts the numbering at 0.
void Painter::Use(TextureId texture, BlendMode blend) {
    if (texture == batchTexture_ && blend == batchBlend_ && batch_.vertices.size() < kBatchVertices) return;
    // The old batch has to go out with its own texture and blend mode, so the flush comes before
    // the assignments.
    Flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

// Works up to the end of the batch, so it must run straight after the triangles are appended. A
// raster spanning 0.25 to 0.5 turns u = 0.5 into 0.375. The full range 0 to 1 returns early and
// leaves coordinates alone, tiled ones beyond 1 included.
void Painter::PlaceUvs(size_t first, Vector2 uv0, Vector2 uv1) {
    if (uv0 == Vector2{0, 0} && uv1 == Vector2{1, 1}) return;
    const Vector2 span = uv1 - uv0;
    for (size_t i = first; i < batch_.vertices.size(); ++i) {
        RenderVertex& v = batch_.vertices[i];
        v.u = uv0.x + v.u * span.x;
        v.v = uv0.y + v.v * span.y;
    }
}

void Painter::Flush() {
    if (batch_.Empty()) {
        batch_.Clear();
        return;
    }
    // ApplyClip leaves the device's former clip in place for an empty rectangle, so the triangles
    // have to be discarded here or they would show under the wrong clip. Discarded ones are not
    // counted.
    const bool clippedAway = !clips_.empty() && (clips_.back().width <= 0 || clips_.back().height <= 0);
    if (!clippedAway) {
        device_->SetBlend(batchBlend_);
        device_->DrawTriangles(batchTexture_, batch_.vertices.data(),
                               static_cast<int>(batch_.vertices.size()), batch_.indices.data(),
                               static_cast<int>(batch_.indices.size()));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(batch_.indices.size() / 3);
    }
    batch_.Clear();
}

void Painter::ApplyClip() {
    if (clips_.empty()) {
        device_->SetClip(nullptr);
        return;
    }
    const Rect r = clips_.back();
    // Rounded outwards so that partly covered pixels are still drawn: 10.4 to 20.2 becomes 10 to
    // 21, a width of 11.
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    if (x1 <= x0 || y1 <= y0) return;  // nothing is drawn at all; Flush drops the triangles
    PixelRect p{x0, y0, x1 - x0, y1 - y0};
    device_->SetClip(&p);
}

void Painter::PushClip(Rect pixels) {
    // Triangles already waiting belong to the outer clip and must be sent before it changes.
    Flush();
    // Each entry is stored already intersected with its parents, so the top one alone is the
    // effective clip and a pop needs no recalculation.
    clips_.push_back(clips_.empty() ? pixels : Intersect(clips_.back(), pixels));
    ApplyClip();
}

void Painter::PopClip() {
    // A pop without a matching push does nothing.
    if (clips_.empty()) return;
    Flush();
    clips_.pop_back();
    ApplyClip();
}

const SpriteInfo& Painter::Sprite(const std::string& name) {
    return sprites_->Info(name);
}

void Painter::DrawSprite(const std::string& name, const Affine2D& xf, const SpriteDraw& draw) {
    const SpriteInfo& info = sprites_->Info(name);
    // The natural size applies only when both sides are zero. With one zero side the size is kept,
    // and SpriteQuad then draws nothing.
    const Vector2 size = (draw.size.x == 0 && draw.size.y == 0) ? info.worldSize : draw.size;
    // Places the pivot on the local origin: a size of 2 by 1 with pivot (0.5, 0.5) starts at (-1,
    // -0.5). The empty mirror point is that same origin, so flips turn about the pivot.
    SpriteQuad(info, xf, {-info.pivot.x * size.x, -info.pivot.y * size.y}, size, {}, draw);
}

void Painter::DrawSpriteRect(const std::string& name, Rect rect, const Affine2D& xf, const SpriteDraw& draw) {
    SpriteQuad(sprites_->Info(name), xf, {rect.x, rect.y}, {rect.width, rect.height}, rect.center(), draw);
}

// Chooses the raster's resolution, the blend mode and the batch, leaves the geometry to
// SpriteTriangles, then shifts the new texture coordinates into the raster's place.
void Painter::SpriteQuad(const SpriteInfo& info, const Affine2D& xf, Vector2 p0, Vector2 size,
                         Vector2 mirrorAt, const SpriteDraw& draw) {
    if (size.x == 0 || size.y == 0) return;
    const Vector2 axis = xf.AxisScale();
    const bool sliced = draw.sliced && info.found && !info.border.IsZero();
    const Vector2 natural = info.worldSize * draw.sliceScale;  // a nine-patch's unstretched size

    Vector2 rasterPixels;
    if (sliced) {
        // Asks for the natural size on screen rather than the stretched one, since the corners are
        // drawn at natural size and would otherwise be scaled from a raster of another resolution.
        rasterPixels = {natural.x * axis.x, natural.y * axis.y};
    } else {
        // The floor of 0.001 keeps a zero scale from dividing by zero below; the sign only mirrors
        // the picture and does not affect resolution.
        const float repeatX = std::max(std::fabs(draw.uvScale.x), 1e-3f);
        const float repeatY = std::max(std::fabs(draw.uvScale.y), 1e-3f);
        // Each repeat covers only part of the quad: 200 pixels across with uvScale.x = 4 shows
        // copies 50 pixels wide, so 50 is requested.
        rasterPixels = {std::fabs(size.x) * axis.x / repeatX, std::fabs(size.y) * axis.y / repeatY};
    }
    // A material that tiles or slides its picture needs a texture that repeats, outside the atlas.
    const bool repeats = !sliced && info.found && (draw.uvOffset != Vector2{} || draw.uvScale != Vector2{1, 1});
    const SpriteCache::Raster raster = sprites_->Get(info.name, rasterPixels.x, rasterPixels.y, repeats);
    // Texture 0 stands for plain colour in this class, so going on would paint a flat rectangle in
    // place of the sprite.
    if (raster.texture == 0) return;
    // Untinted, so a placeholder never hides behind a dark or transparent tint.
    const bool copy = raster.opaque && (!info.found || draw.tint.a >= 1.0f) &&
                      std::fabs(size.x * axis.x * size.y * axis.y) >= kCopyPixels;
    // Copying overwrites what lies beneath, hence the demand for an opaque raster and a full tint.
    // The area test is met by 256 by 256 pixels, for example, or 512 by 128.
    Use(raster.texture, copy ? BlendMode::Copy : BlendMode::Blend);
    // Taken after Use, whose flush may have emptied the batch.
    const size_t first = batch_.vertices.size();
    SpriteTriangles(info, raster, xf, p0, size, mirrorAt, draw, sliced);
    PlaceUvs(first, raster.uv0, raster.uv1);
}

void Painter::SpriteTriangles(const SpriteInfo& info, const SpriteCache::Raster& raster, const Affine2D& xf,
                              Vector2 p0, Vector2 size, Vector2 mirrorAt, const SpriteDraw& draw, bool sliced) {
    Affine2D m = xf;
    if (draw.flipX || draw.flipY) {
        // Applied from right to left: move mirrorAt to the origin, flip, move back, then apply xf.
        // With flipX and mirrorAt.x = 5, x = 2 goes to -3, then 3, then 8.
        m = xf * Affine2D::Translation(mirrorAt) *
            Affine2D::Scale({draw.flipX ? -1.0f : 1.0f, draw.flipY ? -1.0f : 1.0f}) *
            Affine2D::Translation(-mirrorAt);
    }
    const Vector2 p1 = p0 + size;
    if (!info.found) {
        // The placeholder still flips with the quad but ignores slicing and tiling, stretching
        // once over the whole area.
        tessellate::TexturedQuad(batch_, m, p0, p1, {0, 0}, {1, 1}, Color::white());
        return;
    }
    if (sliced) {
        const Vector2 natural = info.worldSize * draw.sliceScale;
        const SpriteBorder& b = info.border;
        // The same borders are needed twice: here as corner sizes in local units, and in uvInset
        // as fractions of the texture.
        const float inset[4] = {b.left * natural.x, b.top * natural.y, b.right * natural.x,
                                b.bottom * natural.y};
        // Borders end on whole texels, rounded outwards: a texel the rasteriser blended at the border
        // then stays in the corner instead of being smeared across the stretched middle.
        const float rw = static_cast<float>(raster.width), rh = static_cast<float>(raster.height);
        // A border of 0.1 on 64 texels is 6.4, which rounds up to 7 / 64. The small subtraction
        // stops an exact border such as 16 from becoming 17 through float error.
        auto texels = [](float fraction, float n) { return std::ceil(fraction * n - 1e-3f) / n; };
        const float uvInset[4] = {texels(b.left, rw), texels(b.top, rh), texels(b.right, rw),
                                  texels(b.bottom, rh)};
        tessellate::NinePatch(batch_, m, p0, p1, inset, uvInset, {0.5f / rw, 0.5f / rh}, draw.tint);
        return;
    }
    // Materials count v upwards; texture rows run downwards.
    const Vector2 uv0{draw.uvOffset.x, 1.0f - draw.uvOffset.y - draw.uvScale.y};
    // With uvOffset.y = 0 and uvScale.y = 0.5, v runs from 0.5 to 1, which is the lower half of
    // the picture.
    const Vector2 uv1{draw.uvOffset.x + draw.uvScale.x, 1.0f - draw.uvOffset.y};
    tessellate::TexturedQuad(batch_, m, p0, p1, uv0, uv1, draw.tint);
}

void Painter::DrawMesh(std::span<const MeshVertex> vertices, std::span<const int> indices, const Affine2D& xf,
                       const std::string& sprite, Vector2 spritePixels) {
    TextureId texture = 0;
    SpriteCache::Raster raster;
    if (!sprite.empty()) {
        // With no usable raster size from the caller, the sprite's natural size on screen is
        // taken.
        if (spritePixels.x <= 0 || spritePixels.y <= 0) {
            const Vector2 ws = sprites_->Info(sprite).worldSize, axis = xf.AxisScale();
            spritePixels = {ws.x * axis.x, ws.y * axis.y};
        }
        raster = sprites_->Get(sprite, spritePixels.x, spritePixels.y);
        texture = raster.texture;
        if (texture == 0) return;
    }
    Use(texture);
    // Mesh indices count from the mesh's own first vertex, while the batch may already hold
    // others: with 10 in place, index 2 becomes 12.
    const int base = static_cast<int>(batch_.vertices.size());
    for (const MeshVertex& v : vertices) {
        // Clamped because the raster may share an atlas, where a coordinate past its edge would
        // show a neighbouring picture.
        batch_.vertices.push_back(MakeVertex(xf.Apply(v.position), v.color,
                                             raster.Uv({Mathf::Clamp01(v.uv.x), Mathf::Clamp01(v.uv.y)})));
    }
    const int n = static_cast<int>(vertices.size());
    // An incomplete triple at the end is ignored. The sum is on the left because size() - 2 would
    // wrap round for a list shorter than two.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < 0 || indices[i] >= n || indices[i + 1] < 0 || indices[i + 1] >= n ||
            indices[i + 2] < 0 || indices[i + 2] >= n)
            continue;  // a bad index would read past the vertices
        for (int k = 0; k < 3; ++k) batch_.indices.push_back(base + indices[i + k]);
    }
}

float Painter::Feather(const Affine2D& xf) {
    // One output pixel in local units; shapes drawn at a vanishing scale get no feather.
    const Vector2 axis = xf.AxisScale();
    // The smaller scale gives the wider feather, so the fade covers at least one pixel on both
    // axes: scales 2 and 4 give 0.5 local units, which is 1 and 2 pixels.
    const float scale = std::min(axis.x, axis.y);
    return scale > 1e-6f ? 1.0f / scale : 0.0f;
}

int Painter::SegmentsFor(float radius, const Affine2D& xf) const {
    const Vector2 axis = xf.AxisScale();
    // The larger scale decides, so that a stretched circle stays smooth along its longer axis:
    // radius 10 under scales 1 and 3 counts as 30 pixels.
    return tessellate::CircleSegments(std::fabs(radius) * std::max(axis.x, axis.y));
}

// Shoelace formula over the transformed points, so the result is in output pixels; the modulo
// closes the ring. A unit square sums to 2 and gives 1. The absolute value accepts either winding.
float Painter::PixelArea(std::span<const Vector2> ring, const Affine2D& xf) {
    float twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vector2 a = xf.Apply(ring[i]), b = xf.Apply(ring[(i + 1) % ring.size()]);
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

// Fills first and outlines on top. Only the fan branches use centre, which therefore has to lie
// inside the ring whenever convexRing is true.
void Painter::Shape(std::span<const Vector2> ring, bool convexRing, Vector2 centre, const Affine2D& xf,
                    const ShapeStyle& style) {
    if (style.fill.a >= 1 && convexRing && PixelArea(ring, xf) >= kCopyPixels) {
        // The solid inside is copied, only its fading edge blended.
        Use(0, BlendMode::Copy);
        tessellate::Fan(batch_, xf, centre, ring, style.fill, Feather(xf), tessellate::FanPart::Inside);
        // The change of blend mode sends the inside off first, and the edge starts a batch of its
        // own.
        Use(0);
        tessellate::Fan(batch_, xf, centre, ring, style.fill, Feather(xf), tessellate::FanPart::Edge);
    } else if (style.fill.a > 0) {
        Use(0);
        if (convexRing)
            tessellate::Fan(batch_, xf, centre, ring, style.fill, Feather(xf));
        else
            tessellate::Polygon(batch_, xf, ring, style.fill);
    }
    // Needed even after a fill: with a clear fill neither branch ran, and the outline would join
    // whatever textured batch was open.
    Use(0);
    if (style.outlineWidth > 0 && style.outline.a > 0) {
        LineStyle line;
        line.startWidth = line.endWidth = style.outlineWidth;
        line.startColor = line.endColor = style.outline;
        line.loop = true;
        tessellate::Polyline(batch_, xf, ring, line, Feather(xf));
    }
}

void Painter::DrawPolygon(std::span<const Vector2> points, const Affine2D& xf, const ShapeStyle& style) {
    if (points.size() < 3) return;
    // The ring is not declared convex, so it is triangulated as a general polygon and the empty
    // centre goes unread.
    Shape(points, false, {}, xf, style);
}

void Painter::DrawRect(Rect rect, const Affine2D& xf, const ShapeStyle& style) {
    const Vector2 ring[4] = {
        {rect.x, rect.y}, {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}};
    Shape(ring, true, rect.center(), xf, style);
}

void Painter::DrawCircle(Vector2 centre, float radius, const Affine2D& xf, const ShapeStyle& style) {
    // Written as a negation so that NaN is turned away along with zero and negative radii.
    if (!(radius > 0)) return;
    tessellate::CirclePoints(scratch_, centre, radius, SegmentsFor(radius, xf));
    // Shape reads scratch_ through a span, so nothing it calls may refill scratch_ meanwhile.
    Shape(scratch_, true, centre, xf, style);
}

void Painter::DrawCapsule(Vector2 a, Vector2 b, float radius, const Affine2D& xf, const ShapeStyle& style) {
    if (!(radius > 0)) return;
    tessellate::CapsulePoints(scratch_, a, b, radius, SegmentsFor(radius, xf));
    // The midpoint of the segment lies inside the capsule, as the fan requires.
    Shape(scratch_, true, (a + b) * 0.5f, xf, style);
}

void Painter::DrawPolyline(std::span<const Vector2> points, const Affine2D& xf, const LineStyle& style) {
    Use(0);
    tessellate::Polyline(batch_, xf, points, style, Feather(xf));
}

void Painter::DrawText(std::string_view utf8, Rect box, const Affine2D& xf, const TextStyle& style) {
    if (!hasFonts_ || utf8.empty()) return;
    const FontFace face = style.bold ? FontFace::Bold : FontFace::Regular;
    // Fonts are rasterised at whole pixel sizes: 14.6 becomes 15, and 0.2 is raised to 1.
    // MeasureText must round the same way or its sizes won't match what is drawn.
    const int px = Mathf::Clamp(static_cast<int>(std::lround(style.size)), 1, 1024);
    const float wrap = style.wrap && box.width > 0 ? box.width : 0.0f;
    const TextCache::Layout& layout = texts_->GetLayout(face, px, wrap, utf8);
    if (layout.lines.empty()) return;

    const float lineHeight = static_cast<float>(layout.metrics.lineSkip) * style.lineSpacing;
    // The last line adds its full height rather than a line skip: three lines with skip 20, height
    // 24 and spacing 1 take 2 * 20 + 24 = 64.
    const float total =
        lineHeight * static_cast<float>(layout.lines.size() - 1) + static_cast<float>(layout.metrics.height);
    const float top = box.y + (box.height - total) * AlignFactor(style.alignV);
    // Unrotated, unscaled text lands on whole pixels so that it stays crisp.
    const bool snap = xf.a == 1 && xf.b == 0 && xf.c == 0 && xf.d == 1;
    // GetLine only touches the line textures, so the layout stays valid while they are fetched.
    const std::vector<TextLine>& lines = layout.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextCache::Line line = texts_->GetLine(face, px, lines[i].text);
        // A line without a texture is skipped but keeps its row, since y is worked out from i.
        if (line.texture == 0) continue;
        float x = box.x + (box.width - lines[i].width) * AlignFactor(style.alignH);
        float y = top + lineHeight * static_cast<float>(i);
        if (snap) {
            // It is the output position that gets rounded, so the translation is added and then
            // taken off again: x = 3 with tx = 0.4 lands on 3.4, rounds to 3, and x becomes 2.6.
            x = std::round(x + xf.tx) - xf.tx;
            y = std::round(y + xf.ty) - xf.ty;
        }
        Use(line.texture);
        tessellate::TexturedQuad(batch_, xf, {x, y},
                                 {x + static_cast<float>(line.width), y + static_cast<float>(line.height)},
                                 {0, 0}, {1, 1}, style.color);
    }
}

// Repeats DrawText's choice of face, pixel size and height formula, so a change to one must be
// made in the other. style.wrap is not consulted; wrapWidth alone decides, and a negative value
// counts as 0.
Vector2 Painter::MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    if (!hasFonts_ || utf8.empty()) return {};
    const FontFace face = style.bold ? FontFace::Bold : FontFace::Regular;
    const int px = Mathf::Clamp(static_cast<int>(std::lround(style.size)), 1, 1024);
    const TextCache::Layout& layout = texts_->GetLayout(face, px, std::max(wrapWidth, 0.0f), utf8);
    float width = 0;
    for (const TextLine& l : layout.lines) width = std::max(width, l.width);
    const float lineHeight = static_cast<float>(layout.metrics.lineSkip) * style.lineSpacing;
    const float height =
        lineHeight * static_cast<float>(layout.lines.size() - 1) + static_cast<float>(layout.metrics.height);
    return {width, height};
}

Pixel Painter::ReadPixel(int x, int y) {
    // Brings waiting triangles into the picture before it is read.
    Flush();
    // A position outside the frame gives the all-zero pixel, the same result as a failed read.
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return {};
    std::vector<uint8_t> rgba;
    if (!device_->ReadPixels({x, y, 1, 1}, rgba)) return {};
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

std::vector<uint8_t> Painter::ReadPixels() {
    Flush();
    std::vector<uint8_t> rgba;
    device_->ReadPixels({0, 0, Width(), Height()}, rgba);
    return rgba;
}

bool Painter::SavePng(const std::filesystem::path& file, std::string& error) {
    Flush();
    std::string why;
    if (!device_->SavePng(file.string(), why)) {
        // error is written only on failure, so a caller's earlier text survives a successful save.
        error = "cannot write " + file.string() + ": " + why;
        return false;
    }
    return true;
}

}  // namespace tw
