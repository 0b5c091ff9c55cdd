/*
 * Draws flat shapes with an optional outline, and computes their outline ring and bounding box.
 * Draw hands the fill, and a plain outline if there is one, to the painter as a primitive of the
 * matching kind. When a picture runs along the edge, Draw passes the ring from Outline to
 * DrawEdge, which lays textured quads along it. Component data is y up and the painter is y down,
 * so coordinates are flipped on the way to the painter; Outline itself stays y up.
 */
#include "engine/render/ShapeRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Geometry2D.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteRenderer.h"

// The numbers must match ShapeKind in the header; a new kind also needs a case in Outline and in
// Draw.
TW_ENUM_NAMES(tw::ShapeKind, {"Rectangle", 0}, {"Circle", 1}, {"Capsule", 2}, {"Polygon", 3});

namespace tw {
namespace {

// A capsule's axis end points and radius from its bounding size.
void CapsuleAxis(Vector2 offset, Vector2 size, Vector2& a, Vector2& b, float& r) {
    // The longer side is the axis: size {1, 3} gives r = 0.5 and h = 1, so the ends lie 1 above
    // and 1 below offset. With equal sides h is 0 and both ends coincide.
    if (size.y >= size.x) {
        r = size.x * 0.5f;
        const float h = std::max(0.0f, size.y * 0.5f - r);
        a = offset + Vector2{0, h};
        b = offset - Vector2{0, h};
    } else {
        r = size.y * 0.5f;
        const float h = std::max(0.0f, size.x * 0.5f - r);
        a = offset - Vector2{h, 0};
        b = offset + Vector2{h, 0};
    }
}

Vector2 FlipY(Vector2 p) {
    return {p.x, -p.y};
}

}  // namespace

std::vector<Vector2> ShapeRenderer::Outline(int segments) const {
    std::vector<Vector2> ring;
    switch (shape) {
        case ShapeKind::Rectangle: {
            const Vector2 h = size * 0.5f;
            ring = {offset + Vector2{-h.x, -h.y}, offset + Vector2{h.x, -h.y}, offset + Vector2{h.x, h.y},
                    offset + Vector2{-h.x, h.y}};
            break;
        }
        case ShapeKind::Circle:
            for (int i = 0; i < segments; ++i) {
                const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
                ring.push_back(offset + Vector2{std::cos(a), std::sin(a)} * radius);
            }
            break;
        case ShapeKind::Capsule: {
            Vector2 a, b;
            float r;
            CapsuleAxis(offset, size, a, b, r);
            // Coinciding ends leave no direction to measure, so the base angle falls back to
            // straight up.
            const Vector2 axis = (a - b).normalized();
            const float base = axis.sqrMagnitude() > 0 ? std::atan2(axis.y, axis.x) : Mathf::PI / 2;
            // With 48 segments half is 24, giving 25 points per end. An upright capsule has a base
            // of 90°, so the first arc runs from 0° to 180° and the second from 180° to 360°;
            // joining them makes the straight sides.
            const int half = std::max(2, segments / 2);
            for (int i = 0; i <= half; ++i) {  // round end around a, then around b
                const float t =
                    base - Mathf::PI / 2 + Mathf::PI * static_cast<float>(i) / static_cast<float>(half);
                ring.push_back(a + Vector2{std::cos(t), std::sin(t)} * r);
            }
            for (int i = 0; i <= half; ++i) {
                const float t =
                    base + Mathf::PI / 2 + Mathf::PI * static_cast<float>(i) / static_cast<float>(half);
                ring.push_back(b + Vector2{std::cos(t), std::sin(t)} * r);
            }
            break;
        }
        case ShapeKind::Polygon:
            for (Vector2 p : points) ring.push_back(p + offset);
            break;
    }
    return ring;
}

Bounds ShapeRenderer::bounds() const {
    std::vector<Vector2> ring = Outline(16);
    // Only a polygon without points gives an empty ring here.
    if (ring.empty()) return Renderer::bounds();
    // Points are transformed before the box is taken, so a rotated shape gets a box around its
    // turned outline.
    for (auto& p : ring) p = transform()->TransformPoint(p);
    return Bounds::Around(ring.data(), static_cast<int>(ring.size()));
}

void ShapeRenderer::Draw(RenderContext& ctx) {
    const Affine2D xf = ctx.LocalToOutput(*transform());
    ShapeStyle style;
    style.fill = MaterialTint(color);
    const bool edge = !edgeSprite.empty() && outlineWidth > 0;
    // With an edge picture the style keeps its default outline, and DrawEdge draws the picture
    // instead.
    if (!edge) {
        style.outline = MaterialTint(outlineColor);
        style.outlineWidth = outlineWidth;
    }
    switch (shape) {
        case ShapeKind::Rectangle:
            // The corner is the top left in y-down space: offset {1, 2} with size {4, 2} starts at
            // {-1, -3}.
            ctx.painter.DrawRect({offset.x - size.x * 0.5f, -offset.y - size.y * 0.5f, size.x, size.y}, xf,
                                 style);
            break;
        case ShapeKind::Circle:
            ctx.painter.DrawCircle(FlipY(offset), radius, xf, style);
            break;
        case ShapeKind::Capsule: {
            Vector2 a, b;
            float r;
            CapsuleAxis(offset, size, a, b, r);
            ctx.painter.DrawCapsule(FlipY(a), FlipY(b), r, xf, style);
            break;
        }
        case ShapeKind::Polygon: {
            thread_local std::vector<Vector2> ring;  // kept: a steady frame allocates nothing
            ring.clear();
            for (Vector2 p : points) ring.push_back(FlipY(p + offset));
            ctx.painter.DrawPolygon(ring, xf, style);
            break;
        }
    }
    // White, so that neither color nor outlineColor tints the picture.
    if (edge) DrawEdge(ctx, Outline(48), MaterialTint(Color::white()));
}

void ShapeRenderer::DrawEdge(RenderContext& ctx, const std::vector<Vector2>& ring, Color tint) {
    if (ring.size() < 2) return;
    const SpriteInfo& info = SpriteRenderer::Info(edgeSprite);
    // One repeat of the picture is as long as it is wide at the outline's width.
    const float repeat =
        info.worldSize.y > 0 ? outlineWidth * info.worldSize.x / info.worldSize.y : outlineWidth;
    // Written as a negation so that NaN is refused too; repeat is a divisor below.
    if (!(repeat > 0)) return;
    const Vector2 scroll = GetTextureOffset(1);
    const Affine2D local = ctx.LocalToOutput(*transform());
    TriangleList tris;
    float run = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
        const Vector2 d = b - a;
        const float len = d.magnitude();
        // Repeated points have no direction, and dividing by their length would spoil the quad.
        if (len <= 1e-6f) continue;
        // n points to the left of travel, which is inward on a counter-clockwise ring, so the top
        // of the picture faces the inside.
        const Vector2 u = d / len, n{-u.y, u.x};
        // The segment's own frame (along, across; y down like the painter's) in the object's space.
        const Affine2D frame{u.x, -u.y, -n.x, n.y, a.x, -a.y};
        // run carries the distance over from earlier segments, so the picture continues round
        // corners: with repeat 1 and no scroll, sides 4 and 2 long take u from 0 to 4 and from 4
        // to 6.
        const float u0 = run / repeat + scroll.x;
        tessellate::TexturedQuad(tris, local * frame, {0, -outlineWidth * 0.5f}, {len, outlineWidth * 0.5f},
                                 {u0, scroll.y}, {u0 + len / repeat, 1 + scroll.y}, tint);
        run += len;
    }
    std::vector<Painter::MeshVertex> verts;
    verts.reserve(tris.vertices.size());
    for (const RenderVertex& v : tris.vertices)
        verts.push_back(
            {{v.x, v.y}, Color(v.r / 255.0f, v.g / 255.0f, v.b / 255.0f, v.a / 255.0f), {v.u, v.v}});
    const Vector2 axis = local.AxisScale();
    // The vertices already went through local, hence the identity transform; the last argument is
    // the size of one repeat in output units.
    ctx.painter.DrawMesh(verts, tris.indices, Affine2D::Identity(), edgeSprite,
                         {repeat * axis.x, outlineWidth * axis.y});
}

void ShapeRenderer::Reflect(TypeInfo<ShapeRenderer>& t) {
    t.Base<Renderer>()
        .Field("shape", &ShapeRenderer::shape)
        .Field("offset", &ShapeRenderer::offset)
        .Field("size", &ShapeRenderer::size)
        .Field("radius", &ShapeRenderer::radius)
        .Field("points", &ShapeRenderer::points)
        .Field("color", &ShapeRenderer::color)
        .Field("outlineColor", &ShapeRenderer::outlineColor)
        .Field("outlineWidth", &ShapeRenderer::outlineWidth)
        .Field("edgeSprite", &ShapeRenderer::edgeSprite);
}

REGISTER_COMPONENT(ShapeRenderer);

}  // namespace tw
