#include "engine/render/Geometry2D.h"

#include <cmath>

namespace tw {
namespace {

uint8_t Byte(float v) {
    return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Where a texture coordinate range crosses whole numbers, as pieces inside one repeat.
struct Piece {
    float p0, p1;  // position, along one axis
    float t0, t1;  // texture coordinate within [0, 1]
};

void SplitRange(float p0, float p1, float t0, float t1, std::vector<Piece>& out) {
    out.clear();
    const float lo = std::min(t0, t1), hi = std::max(t0, t1);
    const float kFirst = std::floor(lo), kLast = std::ceil(hi) - 1;
    // A range of more than a few dozen repeats is a data mistake: draw it once instead of thousands of
    // slivers.
    if (hi - lo < 1e-6f || kLast - kFirst > 64) {
        const float k = std::floor(lo);
        const float a = std::min(lo - k, 1.0f), b = std::min(a + (hi - lo), 1.0f);
        out.push_back(t0 <= t1 ? Piece{p0, p1, a, b} : Piece{p0, p1, b, a});
        return;
    }
    auto at = [&](float t) { return p0 + (t - t0) / (t1 - t0) * (p1 - p0); };
    for (float k = kFirst; k <= kLast; k += 1) {
        const float a = std::max(lo, k), b = std::min(hi, k + 1);
        if (b - a < 1e-6f) continue;
        // Keep the pieces in the order of the positions they cover.
        if (t0 <= t1)
            out.push_back({at(a), at(b), a - k, b - k});
        else
            out.insert(out.begin(), Piece{at(b), at(a), b - k, a - k});
    }
}

void PushQuad(TriangleList& out, const Affine2D& xf, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1,
              const RenderVertex& colour) {
    const int base = static_cast<int>(out.vertices.size());
    const Vector2 corners[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    const Vector2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i) {
        RenderVertex v = colour;
        const Vector2 p = xf.Apply(corners[i]);
        v.x = p.x, v.y = p.y, v.u = uvs[i].x, v.v = uvs[i].y;
        out.vertices.push_back(v);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + i);
}

// Ear clipping; the index list runs counter-clockwise in the x-right/y-up sense of the points.
bool IsEar(std::span<const Vector2> pts, const std::vector<int>& ring, size_t i) {
    const size_t n = ring.size();
    const Vector2 a = pts[ring[(i + n - 1) % n]], b = pts[ring[i]], c = pts[ring[(i + 1) % n]];
    if (Cross(b - a, c - b) <= 0) return false;  // reflex or flat
    for (size_t j = 0; j < n; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        const Vector2 p = pts[ring[j]];
        if (p == a || p == b || p == c) continue;
        if (Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0) return false;
    }
    return true;
}

}  // namespace

RenderVertex MakeVertex(Vector2 pixel, Color color, Vector2 uv) {
    return RenderVertex{pixel.x,       pixel.y,       Byte(color.r), Byte(color.g),
                        Byte(color.b), Byte(color.a), uv.x,          uv.y};
}

namespace tessellate {

void TexturedQuad(TriangleList& out, const Affine2D& xf, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1,
                  Color color) {
    const RenderVertex colour = MakeVertex({}, color);
    const bool inside = std::min(uv0.x, uv1.x) >= 0 && std::max(uv0.x, uv1.x) <= 1 &&
                        std::min(uv0.y, uv1.y) >= 0 && std::max(uv0.y, uv1.y) <= 1;
    if (inside) {
        PushQuad(out, xf, p0, p1, uv0, uv1, colour);
        return;
    }
    std::vector<Piece> us, vs;
    SplitRange(p0.x, p1.x, uv0.x, uv1.x, us);
    SplitRange(p0.y, p1.y, uv0.y, uv1.y, vs);
    for (const Piece& pv : vs)
        for (const Piece& pu : us)
            PushQuad(out, xf, {pu.p0, pv.p0}, {pu.p1, pv.p1}, {pu.t0, pv.t0}, {pu.t1, pv.t1}, colour);
}

void NinePatch(TriangleList& out, const Affine2D& xf, Vector2 p0, Vector2 p1, const float inset[4],
               const float uvInset[4], Vector2 uvPad, Color color) {
    const float w = std::fabs(p1.x - p0.x), h = std::fabs(p1.y - p0.y);
    float l = inset[0], t = inset[1], r = inset[2], b = inset[3];
    if (l + r > w && l + r > 0) {
        const float k = w / (l + r);
        l *= k, r *= k;
    }
    if (t + b > h && t + b > 0) {
        const float k = h / (t + b);
        t *= k, b *= k;
    }
    const float sx = p1.x >= p0.x ? 1.0f : -1.0f, sy = p1.y >= p0.y ? 1.0f : -1.0f;
    float xs[4] = {p0.x, p0.x + sx * l, p1.x - sx * r, p1.x};
    float ys[4] = {p0.y, p0.y + sy * t, p1.y - sy * b, p1.y};
    // An upright patch (every interface panel and button) puts its seams on whole pixels: a renderer
    // that fills each piece as a rectangle of its own rounds each piece's edges separately, and a
    // seam between two fractional edges would open into a one-pixel gap at most scales.
    Affine2D place = xf;
    if (xf.b == 0 && xf.c == 0) {
        for (float& x : xs) x = std::round(xf.a * x + xf.tx);
        for (float& y : ys) y = std::round(xf.d * y + xf.ty);
        place = Affine2D::Identity();
    }
    // The stretched middle keeps clear of its neighbours' texels so filtering cannot bleed them in.
    const float us[3][2] = {
        {0, uvInset[0]}, {uvInset[0] + uvPad.x, 1 - uvInset[2] - uvPad.x}, {1 - uvInset[2], 1}};
    const float vs[3][2] = {
        {0, uvInset[1]}, {uvInset[1] + uvPad.y, 1 - uvInset[3] - uvPad.y}, {1 - uvInset[3], 1}};
    const RenderVertex colour = MakeVertex({}, color);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i] == xs[i + 1] || ys[j] == ys[j + 1]) continue;  // a collapsed border
            PushQuad(out, place, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i][0], vs[j][0]},
                     {us[i][1], vs[j][1]}, colour);
        }
    }
}

void Fan(TriangleList& out, const Affine2D& xf, Vector2 centre, std::span<const Vector2> ring, Color color,
         float feather, FanPart part) {
    const size_t n = ring.size();
    if (n < 2) return;
    const int base = static_cast<int>(out.vertices.size());
    out.vertices.push_back(MakeVertex(xf.Apply(centre), color));
    if (feather <= 0 || n < 3) {
        if (part == FanPart::Edge) {
            out.vertices.pop_back();
            return;
        }
        for (Vector2 p : ring) out.vertices.push_back(MakeVertex(xf.Apply(p), color));
    } else {
        // Solid to half a feather inside the outline, clear half a feather outside it.
        float area = 0;
        for (size_t i = 0; i < n; ++i) area += Cross(ring[i], ring[(i + 1) % n]);
        const float side = area > 0 ? 1.0f : -1.0f;
        auto outward = [&](size_t i) {
            const Vector2 e = (ring[(i + 1) % n] - ring[i]).normalized();
            return Vector2{e.y, -e.x} * side;
        };
        Color clear = color;
        clear.a = 0;
        for (size_t i = 0; i < n; ++i) {
            const Vector2 nPrev = outward((i + n - 1) % n), nNext = outward(i);
            const Vector2 m = (nPrev + nNext).normalized();
            const float d = 0.5f * feather / std::max(Vector2::Dot(m, nNext), 0.25f);
            out.vertices.push_back(MakeVertex(xf.Apply(ring[i] - m * d), color));
            out.vertices.push_back(MakeVertex(xf.Apply(ring[i] + m * d), clear));
        }
        for (size_t i = 0; i < n; ++i) {
            const int a = base + 1 + static_cast<int>(2 * i),
                      b = base + 1 + static_cast<int>(2 * ((i + 1) % n));
            if (part != FanPart::Edge)
                for (int k : {base, a, b}) out.indices.push_back(k);
            if (part != FanPart::Inside)
                for (int k : {a, a + 1, b + 1, a, b + 1, b}) out.indices.push_back(k);
        }
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        out.indices.push_back(base);
        out.indices.push_back(base + 1 + static_cast<int>(i));
        out.indices.push_back(base + 1 + static_cast<int>((i + 1) % n));
    }
}

void Polygon(TriangleList& out, const Affine2D& xf, std::span<const Vector2> points, Color color) {
    const size_t n = points.size();
    if (n < 3) return;
    float area = 0;
    bool convex = true;
    float turnSign = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        area += Cross(a, b);
        const float turn = Cross(b - a, c - b);
        if (std::fabs(turn) > 1e-9f) {
            if (turnSign == 0) turnSign = turn;
            if ((turn > 0) != (turnSign > 0)) convex = false;
        }
    }
    if (std::fabs(area) < 1e-12f) return;

    const int base = static_cast<int>(out.vertices.size());
    for (Vector2 p : points) out.vertices.push_back(MakeVertex(xf.Apply(p), color));
    if (convex) {
        for (size_t i = 1; i + 1 < n; ++i) {
            out.indices.push_back(base);
            out.indices.push_back(base + static_cast<int>(i));
            out.indices.push_back(base + static_cast<int>(i + 1));
        }
        return;
    }
    thread_local std::vector<int> ring;  // kept: a steady frame allocates nothing
    ring.resize(n);
    for (size_t i = 0; i < n; ++i) ring[i] = static_cast<int>(area > 0 ? i : n - 1 - i);
    while (ring.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            if (!IsEar(points, ring, i)) continue;
            const size_t m = ring.size();
            out.indices.push_back(base + ring[(i + m - 1) % m]);
            out.indices.push_back(base + ring[i]);
            out.indices.push_back(base + ring[(i + 1) % m]);
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-crossing outline: fan what is left
    }
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        out.indices.push_back(base + ring[0]);
        out.indices.push_back(base + ring[i]);
        out.indices.push_back(base + ring[i + 1]);
    }
}

void Polyline(TriangleList& out, const Affine2D& xf, std::span<const Vector2> points, const LineStyle& style,
              float feather) {
    // Kept between calls: a steady frame allocates nothing.
    thread_local std::vector<Vector2> p;
    thread_local std::vector<float> along;
    p.clear();
    for (Vector2 q : points) {
        if (p.empty() || (q - p.back()).sqrMagnitude() > 1e-12f) p.push_back(q);
    }
    if (style.loop && p.size() > 2 && (p.front() - p.back()).sqrMagnitude() <= 1e-12f) p.pop_back();
    const size_t m = p.size();
    if (m < 2) return;
    const bool loop = style.loop && m > 2;
    const size_t segments = loop ? m : m - 1;
    feather = std::max(feather, 0.0f);

    // Fraction of the length at each point; the loop's closing point is at 1.
    along.assign(m + 1, 0.0f);
    float total = 0;
    for (size_t i = 0; i < segments; ++i) {
        total += Vector2::Distance(p[i], p[(i + 1) % m]);
        along[i + 1] = total;
    }
    for (float& a : along) a = total > 0 ? a / total : 0;

    auto half = [&](float t) {
        return 0.5f * std::fabs(Mathf::LerpUnclamped(style.startWidth, style.endWidth, t));
    };
    auto colour = [&](float t) { return Color::Lerp(style.startColor, style.endColor, t); };
    auto normal = [](Vector2 d) { return Vector2{-d.y, d.x}; };
    auto dir = [&](size_t from, size_t to) { return (p[to % m] - p[from % m]).normalized(); };
    auto push = [&](Vector2 local, Color c) {
        out.vertices.push_back(MakeVertex(xf.Apply(local), c));
        return static_cast<int>(out.vertices.size() - 1);
    };
    auto tri = [&](int a, int b, int c) {
        out.indices.push_back(a);
        out.indices.push_back(b);
        out.indices.push_back(c);
    };
    auto quad = [&](int a, int b, int c, int d) {
        if (a < 0 || b < 0 || c < 0 || d < 0) return;
        tri(a, b, c);
        tri(a, c, d);
    };

    // The vertices across the line at one point: the solid edges and, with a feather, the transparent
    // edges half a feather outside them, so that the line's border is smoothed over about a pixel.
    struct Pair {
        int left = -1, right = -1, outerLeft = -1, outerRight = -1;
    };
    auto across = [&](Vector2 c, Vector2 offset, float t) {
        const float hw = half(t);
        Color col = colour(t);
        Pair pair;
        if (feather <= 0) {
            pair.left = push(c + offset * hw, col);
            pair.right = push(c - offset * hw, col);
            return pair;
        }
        // A line thinner than the feather fades instead of vanishing.
        if (hw < feather * 0.5f) col.a *= 2.0f * hw / feather;
        const float solid = std::max(hw - feather * 0.5f, 0.0f), edge = hw + feather * 0.5f;
        Color clear = col;
        clear.a = 0;
        pair.left = push(c + offset * solid, col);
        pair.right = push(c - offset * solid, col);
        pair.outerLeft = push(c + offset * edge, clear);
        pair.outerRight = push(c - offset * edge, clear);
        return pair;
    };

    // Each point gives the pair that ends the segment coming in and the pair that starts the one going
    // out; they are one pair at a mitred join and two, bridged by a bevel, at a sharp one.
    thread_local std::vector<Pair> ins, outs;
    ins.assign(m, Pair{});
    outs.assign(m, Pair{});
    for (size_t i = 0; i < m; ++i) {
        const bool hasIn = loop || i > 0, hasOut = loop || i + 1 < m;
        const float tIn = (loop && i == 0) ? 1.0f : along[i];
        const float tOut = along[i];
        const Vector2 c = p[i];
        if (!hasIn || !hasOut) {
            const Vector2 n = normal(hasOut ? dir(i, i + 1) : dir(i - 1, i));
            (hasOut ? outs[i] : ins[i]) = across(c, n, hasOut ? tOut : tIn);
            continue;
        }
        const Vector2 dIn = dir(i + m - 1, i), dOut = dir(i, i + 1);
        const Vector2 nIn = normal(dIn), nOut = normal(dOut);
        const Vector2 miter = (nIn + nOut).normalized();
        const float cosHalf = Vector2::Dot(miter, nIn);
        if (cosHalf > 0.5f) {  // turns of up to 120° keep a mitre at most twice the half width
            const Vector2 offset = miter * (1.0f / cosHalf);
            ins[i] = across(c, offset, tIn);
            outs[i] = tIn == tOut ? ins[i] : across(c, offset, tOut);
            continue;
        }
        ins[i] = across(c, nIn, tIn);
        outs[i] = across(c, nOut, tOut);
        Color centreColour = colour(tOut);
        if (feather > 0 && half(tOut) < feather * 0.5f) centreColour.a *= 2.0f * half(tOut) / feather;
        const int centre = push(c, centreColour);
        // Fill the outer side of the turn only, so a translucent line is not darkened twice.
        if (Cross(dIn, dOut) > 0) {
            tri(centre, ins[i].right, outs[i].right);
            quad(ins[i].right, ins[i].outerRight, outs[i].outerRight, outs[i].right);
        } else {
            tri(centre, ins[i].left, outs[i].left);
            quad(ins[i].left, ins[i].outerLeft, outs[i].outerLeft, outs[i].left);
        }
    }
    for (size_t s = 0; s < segments; ++s) {
        const Pair a = outs[s], b = ins[(s + 1) % m];
        quad(a.left, a.right, b.right, b.left);
        quad(a.outerLeft, a.left, b.left, b.outerLeft);
        quad(a.right, a.outerRight, b.outerRight, b.right);
    }
}

void CirclePoints(std::vector<Vector2>& out, Vector2 centre, float radius, int segments) {
    out.clear();
    segments = std::max(segments, 3);
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)});
    }
}

void CapsulePoints(std::vector<Vector2>& out, Vector2 a, Vector2 b, float radius, int segments) {
    out.clear();
    Vector2 d = b - a;
    if (d.sqrMagnitude() < 1e-12f) {
        CirclePoints(out, a, radius, segments);
        return;
    }
    d = d.normalized();
    const float base = std::atan2(-d.y, d.x);  // screen angle of the axis from a to b
    const int half = std::max(segments / 2, 2);
    // Round end around b from its right side to its left, then around a back again.
    for (int k = 0; k < 2; ++k) {
        const Vector2 c = k == 0 ? b : a;
        const float start = base - Mathf::PI / 2 + (k == 0 ? 0.0f : Mathf::PI);
        for (int i = 0; i <= half; ++i) {
            const float ang = start + Mathf::PI * static_cast<float>(i) / static_cast<float>(half);
            out.push_back({c.x + radius * std::cos(ang), c.y - radius * std::sin(ang)});
        }
    }
}

int CircleSegments(float pixelRadius) {
    if (!(pixelRadius > 1.0f)) return 8;
    // Keep the gap between the true circle and each chord under a third of a pixel.
    const float step = 2.0f * std::acos(std::max(1.0f - 0.33f / pixelRadius, -1.0f));
    return Mathf::Clamp(static_cast<int>(std::ceil(2.0f * Mathf::PI / step)), 8, 256);
}

}  // namespace tessellate
}  // namespace tw
