/*
 * Draws a sprite or a plain colour over a rectangle, whole, sliced or partly filled. Draw chooses
 * the route: an empty sprite name or a Filled image below full goes through OnPopulateMesh and the
 * reused mesh, and the rest goes to the painter through DrawSprite. Partial fills cut the geometry
 * but take texture coordinates from the full rectangle, so the picture is uncovered and not
 * squeezed.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/render/Painter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiSprites.h"

namespace tw {

namespace {

// In a 200 by 100 rectangle whose lower-left corner is at 0, 0, the point 50, 25 gives u 0.25 and
// v 0.75.
Vector2 UvAt(const Rect& r, Vector2 p) {
    const float u = r.width > 0 ? (p.x - r.x) / r.width : 0;
    const float v = r.height > 0 ? 1.0f - (p.y - r.y) / r.height : 0;
    return {u, v};
}

// Where a ray from the rectangle's centre at this angle (degrees, counter-clockwise from +x) leaves it.
Vector2 EdgePoint(const Rect& r, float degrees) {
    const Vector2 c = r.center();
    const float a = degrees * Mathf::Deg2Rad, dx = std::cos(a), dy = std::sin(a);
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float t = 1e30f;
    // The ray meets a vertical side after hw / |dx| and a horizontal one after hh / |dy|; the
    // shorter distance is the exit. For 200 by 100 at 45 degrees these are about 141 and 71, so it
    // leaves through the top at an offset of 50, 50. A direction component near zero is skipped
    // because its side is never reached.
    if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

void RadialFill(UiMesh& mesh, const Rect& r, Color color, float amount, int origin, bool clockwise) {
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    // The clamp keeps an origin outside 0 to 3 from reading past the table.
    const float start = kStart[Mathf::Clamp(origin, 0, 3)];
    const float sweep = Mathf::Clamp01(amount) * 360.0f;
    const float dir = clockwise ? -1.0f : 1.0f;
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // The rectangle's corners bend the outline; every corner inside the sweep is a point of the fan.
    std::vector<float> steps{0};
    for (Vector2 corner : {Vector2{hw, hh}, Vector2{-hw, hh}, Vector2{-hw, -hh}, Vector2{hw, -hh}}) {
        const float angle = std::atan2(corner.y, corner.x) * Mathf::Rad2Deg;
        // How far the sweep travels before it meets this corner. On a square filled clockwise from
        // the top, the upper-right corner at 45 degrees comes after 90 - 45 = 45;
        // counter-clockwise it comes after 315.
        const float delta = Mathf::Repeat360(dir > 0 ? angle - start : start - angle);
        // The comparisons are strict because 0 and the sweep itself are already points of the fan,
        // and a corner there would add an empty triangle.
        if (delta > 0 && delta < sweep) steps.push_back(delta);
    }
    steps.push_back(sweep);
    // The corners were visited in a fixed order, not in that of the sweep. Unsorted, neighbouring
    // points would not be neighbours on the outline and the triangles would overlap.
    std::sort(steps.begin(), steps.end());
    const Vector2 centre = r.center();
    const int c = mesh.AddVert(centre, color, UvAt(r, centre));
    int prev = -1;
    for (float s : steps) {
        const Vector2 p = EdgePoint(r, start + dir * s);
        const int i = mesh.AddVert(p, color, UvAt(r, p));
        if (prev >= 0) mesh.AddTriangle(c, prev, i);
        prev = i;
    }
}

}  // namespace

void Image::SetNativeSize() {
    if (sprite.empty()) return;
    const SpriteInfo& info = UiSpriteInfo(sprite);
    // An unknown sprite leaves the rectangle at its present size.
    if (!info.found) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, info.svgSize.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, info.svgSize.y);
}

void Image::OnPopulateMesh(UiMesh& mesh, const Rect& r, Color c) {
    // A fill of 1 or more needs no cutting and takes the same single rectangle as the other types.
    if (imageType != ImageType::Filled || fillAmount >= 1) {
        mesh.AddRect(r, c);
        return;
    }
    const float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
        RadialFill(mesh, r, c, f, fillOrigin, fillClockwise);
        return;
    }
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = r.width * f;
        // Origin 1 holds the far edge still: a width of 200 at 0.25 shows the last 50 units. Other
        // values grow from the near edge.
        if (fillOrigin == 1) part.x = r.xMax() - part.width;
    } else {
        part.height = r.height * f;
        if (fillOrigin == 1) part.y = r.yMax() - part.height;
    }
    const Vector2 p[4] = {
        {part.x, part.y}, {part.x, part.yMax()}, {part.xMax(), part.yMax()}, {part.xMax(), part.y}};
    int idx[4];
    for (int i = 0; i < 4; ++i) idx[i] = mesh.AddVert(p[i], c, UvAt(r, p[i]));
    mesh.AddTriangle(idx[0], idx[1], idx[2]);
    mesh.AddTriangle(idx[2], idx[3], idx[0]);
}

void Image::DrawSprite(UiDrawContext& ctx, const Rect& r, Color c, bool sliced) {
    SpriteDraw draw;
    // The lower limit on the multiplier keeps the slice scale finite and positive when the field
    // is zero or negative.
    draw.tint = c;
    draw.sliced = sliced;
    // A sprite's world unit is 100 SVG units; here one SVG unit is one canvas unit.
    draw.sliceScale = kSvgUnitsPerWorldUnit / std::max(pixelsPerUnitMultiplier, 1e-3f);
    // In y-down space the top edge is the negated yMax: a rectangle from y -20 to 80 starts at
    // -80.
    ctx.painter.DrawSpriteRect(sprite, {r.x, -r.yMax(), r.width, r.height}, ctx.localDown, draw);
}

void Image::Draw(UiDrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    Rect r = rt->pixelAdjustedRect();
    if (r.width <= 0 || r.height <= 0) return;
    if (sprite.empty() || (imageType == ImageType::Filled && fillAmount < 1)) {
        mesh_.Clear();
        OnPopulateMesh(mesh_, r, c);
        DrawUiMesh(ctx, mesh_, sprite, r.size());
        return;
    }
    if (imageType == ImageType::Simple && preserveAspect) {
        const SpriteInfo& info = ctx.painter.Sprite(sprite);
        if (info.found && info.svgSize.x > 0 && info.svgSize.y > 0) {
            const float aspect = info.svgSize.x / info.svgSize.y;
            const Vector2 c0 = r.center();
            // The side that is too long for the sprite shrinks, and the centre saved in c0 stays
            // put. A square sprite in 200 by 100 has 2 > 1, so the width becomes 100.
            if (r.width / r.height > aspect)
                r.width = r.height * aspect;
            else
                r.height = r.width / aspect;
            r.x = c0.x - r.width * 0.5f;
            r.y = c0.y - r.height * 0.5f;
        }
    }
    DrawSprite(ctx, r, c, imageType == ImageType::Sliced);
}

void Image::Reflect(TypeInfo<Image>& t) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Op("SetSprite", &Image::SetSprite)
        .Op("SetFillAmount", &Image::SetFillAmount)
        .Op("SetNativeSize", &Image::SetNativeSize);
}

REGISTER_COMPONENT(Image);

}  // namespace tw
