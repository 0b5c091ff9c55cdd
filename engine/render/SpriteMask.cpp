#include "engine/render/SpriteMask.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {
namespace {

std::vector<SpriteMask*>& Masks() {
    static std::vector<SpriteMask*> masks;
    return masks;
}

// A point of a cut sprite: output pixels, texture coordinates.
struct Corner {
    Vector2 p, uv;
};
using Piece = std::vector<Corner>;

Corner Mix(const Corner& a, const Corner& b, float t) {
    return {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
}

// Which side of the directed edge a → b a point lies on, positive inside a counter-clockwise ring.
float Side(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Splits `piece` by the line a → b into the part on the inner side and the part on the outer side.
void Split(const Piece& piece, Vector2 a, Vector2 b, Piece& inner, Piece& outer) {
    inner.clear();
    outer.clear();
    for (size_t i = 0; i < piece.size(); ++i) {
        const Corner& c = piece[i];
        const Corner& n = piece[(i + 1) % piece.size()];
        const float sc = Side(a, b, c.p), sn = Side(a, b, n.p);
        (sc >= 0 ? inner : outer).push_back(c);
        if ((sc >= 0) != (sn >= 0)) {
            const Corner cut = Mix(c, n, sc / (sc - sn));
            inner.push_back(cut);
            outer.push_back(cut);
        }
    }
}

// The masks as counter-clockwise quads in output pixels.
std::vector<std::array<Vector2, 4>> MaskQuads(const RenderContext& ctx) {
    std::vector<std::array<Vector2, 4>> quads;
    for (const SpriteMask* m : Masks()) {
        std::array<Vector2, 4> q;
        Vector2 w[4];
        m->WorldCorners(w);
        for (int i = 0; i < 4; ++i) q[static_cast<size_t>(i)] = ctx.worldToOutput.Apply(w[i]);
        const float area = Side(q[0], q[1], q[2]) + Side(q[0], q[2], q[3]);
        if (std::fabs(area) < 1e-6f) continue;
        if (area < 0) std::reverse(q.begin(), q.end());
        quads.push_back(q);
    }
    return quads;
}

}  // namespace

void SpriteMask::Reflect(TypeInfo<SpriteMask>& t) {
    t.Field("sprite", &SpriteMask::sprite).Field("size", &SpriteMask::size);
}
REGISTER_COMPONENT(SpriteMask);

void SpriteMask::OnEnable() {
    Masks().push_back(this);
}

void SpriteMask::OnDisable() {
    std::erase(Masks(), this);
}

const std::vector<SpriteMask*>& SpriteMask::All() {
    return Masks();
}

void SpriteMask::WorldCorners(Vector2 out[4]) const {
    Vector2 lo, hi;
    if (size.x != 0 || size.y != 0 || sprite.empty()) {
        const Vector2 s = size.x != 0 || size.y != 0 ? size : Vector2{1, 1};
        lo = s * -0.5f;
        hi = s * 0.5f;
    } else {
        // The pivot is a fraction from the top-left corner; local space is y up.
        const SpriteInfo& info = SpriteRenderer::Info(sprite);
        const Vector2 s = info.worldSize;
        lo = {-info.pivot.x * s.x, -(1 - info.pivot.y) * s.y};
        hi = lo + s;
    }
    const Vector2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 w = transform()->TransformPoint({local[i].x, local[i].y, 0});
        out[i] = {w.x, w.y};
    }
}

void DrawMaskedSprite(RenderContext& ctx, const std::string& sprite, const Affine2D& xf, const SpriteDraw& draw,
                      SpriteMaskInteraction interaction) {
    Painter& painter = ctx.painter;
    const std::vector<std::array<Vector2, 4>> masks =
        interaction == SpriteMaskInteraction::None ? std::vector<std::array<Vector2, 4>>{} : MaskQuads(ctx);
    if (masks.empty()) {
        // Nothing to cut by: inside no mask nothing shows, outside every mask everything does.
        if (interaction != SpriteMaskInteraction::VisibleInsideMask) painter.DrawSprite(sprite, xf, draw);
        return;
    }
    const SpriteInfo& info = painter.Sprite(sprite);
    const Vector2 size = (draw.size.x == 0 && draw.size.y == 0) ? info.worldSize : draw.size;
    if (size.x == 0 || size.y == 0) return;
    Affine2D m = xf;
    if (draw.flipX || draw.flipY) m = xf * Affine2D::Scale({draw.flipX ? -1.0f : 1.0f, draw.flipY ? -1.0f : 1.0f});
    // The quad in the painter's local space (y down) from its top-left corner, as DrawSprite lays it.
    const Vector2 p0{-info.pivot.x * size.x, -info.pivot.y * size.y}, p1 = p0 + size;
    const Vector2 uv0{draw.uvOffset.x, 1.0f - draw.uvOffset.y - draw.uvScale.y};
    const Vector2 uv1{draw.uvOffset.x + draw.uvScale.x, 1.0f - draw.uvOffset.y};
    const Piece quad = {{m.Apply(p0), uv0},
                        {m.Apply({p1.x, p0.y}), {uv1.x, uv0.y}},
                        {m.Apply(p1), uv1},
                        {m.Apply({p0.x, p1.y}), {uv0.x, uv1.y}}};

    std::vector<Piece> shown;
    Piece inner, outer;
    if (interaction == SpriteMaskInteraction::VisibleInsideMask) {
        for (const auto& q : masks) {
            Piece part = quad;
            for (size_t e = 0; e < 4 && part.size() >= 3; ++e) {
                Split(part, q[e], q[(e + 1) % 4], inner, outer);
                part = inner;
            }
            if (part.size() >= 3) shown.push_back(part);
        }
    } else {
        // Outside: every mask in turn takes away what it covers from the pieces left.
        shown.push_back(quad);
        for (const auto& q : masks) {
            std::vector<Piece> left;
            for (Piece part : shown) {
                for (size_t e = 0; e < 4 && part.size() >= 3; ++e) {
                    Split(part, q[e], q[(e + 1) % 4], inner, outer);
                    if (outer.size() >= 3) left.push_back(outer);
                    part = inner;
                }
            }
            shown = std::move(left);
        }
    }
    std::vector<Painter::MeshVertex> vertices;
    std::vector<int> indices;
    for (const Piece& piece : shown) {
        const int base = static_cast<int>(vertices.size());
        for (const Corner& c : piece) vertices.push_back({c.p, draw.tint, c.uv});
        for (int k = 1; k + 1 < static_cast<int>(piece.size()); ++k) indices.insert(indices.end(), {base, base + k, base + k + 1});
    }
    if (indices.empty()) return;
    const Vector2 axis = xf.AxisScale();
    painter.DrawMesh(vertices, indices, Affine2D::Identity(), sprite, {std::fabs(size.x) * axis.x, std::fabs(size.y) * axis.y});
}

}  // namespace tw
