/*
 * Builds the mesh of a tinted rectangle with an optional opening in it and decides which taps the
 * rectangle takes. HoleRect brings the target's corners into this overlay's local space, and both
 * OnPopulateMesh and IsRaycastLocationValid begin with it, so drawing and touch follow the same
 * target. The hole is not cached: each call works it out afresh, so a target that moves, resizes
 * or is switched off needs no notification.
 */
#include "engine/ui/DimOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Geometry2D.h"
#include "engine/ui/RectTransform.h"

namespace tw {

namespace {

// The v coordinate is flipped because local y runs up: the lower edge gets 1 and the upper edge 0.
// A side without length yields 0 instead of a division by zero.
Vector2 UvAt(const Rect& r, Vector2 p) {
    return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? 1.0f - (p.y - r.y) / r.height : 0};
}

}  // namespace

void DimOverlay::SetHole(RectTransform* rect, std::array<float, 4> insets) {
    hole = rect;
    margin = insets;
}

bool DimOverlay::HoleRect(Rect& out) const {
    const RectTransform* h = hole.Get();
    const RectTransform* self = rectTransform();
    // An inactive target counts as no hole, so the overlay turns back into a full rectangle while
    // the target is hidden.
    if (!h || !self || !h->gameObject()->activeInHierarchy()) return false;
    Vector3 corners[4];
    h->GetWorldCorners(corners);
    // The bounds start inside out so that the first corner replaces them. All four corners are
    // needed because a turned target has its extremes at any of them.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& w : corners) {
        const Vector3 p = self->transform()->InverseTransformPoint(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Since y runs up, the top inset lowers y1 and the bottom one raises y0. A target from x 100
    // to 300 with insets of 10 left and 20 right leaves 110 to 280.
    x0 += margin[0];
    y1 -= margin[1];
    x1 -= margin[2];
    y0 += margin[3];
    const float w = x1 - x0, ht = y1 - y0;
    // The signs are tested apart from the squares because insets that cross give a negative side
    // whose square still looks like a real size.
    if (w * w + ht * ht < 1e-10f || w <= 0 || ht <= 0) return false;  // a hole of no size is no hole
    out = {x0, y0, w, ht};
    return true;
}

void DimOverlay::OnPopulateMesh(UiMesh& mesh, const Rect& outer, Color c) {
    if (c.a <= 0) return;
    Rect in;
    if (!HoleRect(in)) {
        mesh.AddRect(outer, c);
        return;
    }
    // Keep the hole inside the overlay so that the frame never folds over itself.
    const float x0 = Mathf::Clamp(in.x, outer.x, outer.xMax()),
                x1 = Mathf::Clamp(in.xMax(), outer.x, outer.xMax());
    // A hole wholly beside the overlay collapses onto its edge: with the overlay at 0 to 100, a
    // hole from 120 to 150 becomes 100 to 100, and the bands then cover everything.
    const float y0 = Mathf::Clamp(in.y, outer.y, outer.yMax()),
                y1 = Mathf::Clamp(in.yMax(), outer.y, outer.yMax());
    in = {x0, y0, x1 - x0, y1 - y0};

    // Corners 0-3 outer and 4-7 inner, each lower-left, upper-left, upper-right, lower-right; four bands.
    const Vector2 p[8] = {
        {outer.x, outer.y}, {outer.x, outer.yMax()}, {outer.xMax(), outer.yMax()}, {outer.xMax(), outer.y},
        {in.x, in.y},       {in.x, in.yMax()},       {in.xMax(), in.yMax()},       {in.xMax(), in.y}};
    const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    // Indices count from the vertices already present, so the frame can be appended to a mesh that
    // is not empty.
    const int base = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i < 8; ++i) mesh.AddVert(p[i], c, uv[i % 4]);
    // Two triangles per band, in the order bottom, right, top, left. No triangle spans 4-5-6-7,
    // which is what leaves the hole open.
    static const int kTris[8][3] = {{0, 4, 7}, {7, 3, 0}, {7, 6, 2}, {2, 3, 7},
                                    {5, 1, 2}, {2, 6, 5}, {0, 1, 5}, {5, 4, 0}};
    for (const auto& t : kTris) mesh.AddTriangle(base + t[0], base + t[1], base + t[2]);
    if (holeShape == HoleShape::Rectangle) return;

    // Ellipse: the four corners of the hole rectangle that lie outside the ellipse, each a fan from
    // the corner over a quarter of the outline. Small triangles only: long slivers across the screen
    // leave cracks in the software rasteriser.
    const Vector2 centre = in.center();
    const float rx = in.width * 0.5f, ry = in.height * 0.5f;
    // The larger radius sets the smoothness. A count of 80 gives 20 steps per quarter, while 10
    // would give 2 and is raised to 6.
    const int perQuarter = std::clamp(tessellate::CircleSegments(std::max(rx, ry)) / 4, 6, 32);
    // The order follows the angle: quarter 0 runs from 0 to 90 degrees and so belongs to the
    // upper-right corner, vertex 6.
    const int corners[4] = {6, 5, 4, 7};  // upper-right, upper-left, lower-left, lower-right
    for (int q = 0; q < 4; ++q) {
        const int corner = base + corners[q];
        int prev = -1;
        for (int k = 0; k <= perQuarter; ++k) {
            const float a = (static_cast<float>(q) + static_cast<float>(k) / static_cast<float>(perQuarter)) *
                            0.5f * Mathf::PI;
            const Vector2 e{centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry};
            const int i = mesh.AddVert(e, c, UvAt(outer, e));
            if (prev >= 0) mesh.AddTriangle(corner, prev, i);
            prev = i;
        }
    }
}

bool DimOverlay::IsRaycastLocationValid(Vector2 p) const {
    Rect in;
    if (!HoleRect(in)) return true;
    if (holeShape == HoleShape::Rectangle) return !in.Contains(p);
    const Vector2 c = in.center();
    const float dx = (p.x - c.x) / (in.width * 0.5f), dy = (p.y - c.y) / (in.height * 0.5f);
    // Offsets are measured in radii, which HoleRect guarantees to be positive. In a 200 by 100
    // hole, a point 50 right and 25 up gives 0.25 + 0.25 and passes through; 90 and 40 gives 1.45
    // and is taken.
    return dx * dx + dy * dy > 1;
}

void DimOverlay::Reflect(TypeInfo<DimOverlay>& t) {
    t.Base<Graphic>()
        .Field("hole", &DimOverlay::hole)
        .Field("holeShape", &DimOverlay::holeShape)
        .Field("margin", &DimOverlay::margin)
        .Op("ClearHole", &DimOverlay::ClearHole);
}

REGISTER_COMPONENT(DimOverlay);

}  // namespace tw
