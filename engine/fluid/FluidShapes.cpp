/*
 * Measures particles against convex solids and finds the solids near a box through a coarse grid.
 * The distance and path tests work in the piece's body space and leave out its radius, which the
 * caller adds to its own reach. Lookups need a fixed order: fill bodies and pieces, call Finish,
 * then query, because the grid stores indices into pieces. Clear empties both lists but leaves the
 * old grid, which lookups skip while pieces is empty.
 */
#include "engine/fluid/FluidShapes.h"

#include <algorithm>
#include <cmath>

namespace tw::fluid {
namespace {

Vector2 ClosestOnSegment(Vector2 a, Vector2 b, Vector2 p) {
    const Vector2 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    const float t = len2 > 1e-12f ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.0f;
    return a + ab * t;
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

PieceDistance DistanceToPiece(const SolidPiece& piece, Vector2 p, Vector2 towards) {
    const int n = piece.count;
    if (n >= 3) {
        // Inside when behind every edge: the shallowest edge is the way out.
        float best = -INFINITY;
        int face = 0;
        for (int i = 0; i < n; ++i) {
            // sep is negative behind an edge, so the largest value marks the nearest face: of −0.3
            // and −0.1, −0.1 wins, and the surface point lies 0.1 from p along that normal.
            const float sep = Vector2::Dot(piece.normals[i], p - piece.points[i]);
            if (sep > best) best = sep, face = i;
        }
        if (best <= 0) return {best, piece.normals[face], p - piece.normals[face] * best};
    }
    Vector2 closest = piece.points[0];
    float d2 = (p - closest).sqrMagnitude();
    if (n >= 2) {
        const int edges = n == 2 ? 1 : n;
        for (int i = 0; i < edges; ++i) {
            const Vector2 q = ClosestOnSegment(piece.points[i], piece.points[(i + 1) % n], p);
            const float e2 = (p - q).sqrMagnitude();
            if (e2 < d2) d2 = e2, closest = q;
        }
    }
    const float d = std::sqrt(d2);
    Vector2 normal;
    if (d > 1e-6f) {
        normal = (p - closest) * (1.0f / d);
    } else if (n == 2) {
        // On the line itself: out on the side the particle came from.
        const Vector2 e = piece.points[1] - piece.points[0];
        normal = Vector2(-e.y, e.x).normalized();
        if (Vector2::Dot(normal, towards - closest) < 0) normal = -normal;
    } else {
        normal = (towards - closest).normalized();
        // With no usable direction towards the earlier position, up is the fallback, so the caller
        // still gets a unit normal to push along.
        if (normal.sqrMagnitude() < 0.5f) normal = {0, 1};
    }
    return {d, normal, closest};
}

float PathEnters(const SolidPiece& piece, Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    if (piece.count == 2) {
        const Vector2 e = piece.points[1] - piece.points[0];
        const float den = Cross(d, e);
        if (std::fabs(den) < 1e-12f) return -1;
        const Vector2 ap = piece.points[0] - a;
        // Solves a + d·t = points[0] + e·u, and both fractions must lie in 0…1. From (0, 1) to (0,
        // −1) across the edge (−1, 0) to (1, 0), den is 4 and both numerators are 2, so t is 0.5.
        const float t = Cross(ap, e) / den, u = Cross(ap, d) / den;
        return t >= 0 && t <= 1 && u >= 0 && u <= 1 ? t : -1.0f;
    }
    if (piece.count < 3) return -1;  // a circle is thick: the distance test catches it
    // Clips the path against each edge's half-plane: crossings inwards (den < 0) raise enter,
    // crossings outwards lower leave, and the path misses once enter passes leave.
    float enter = 0, leave = 1;
    for (int i = 0; i < piece.count; ++i) {
        const float num = Vector2::Dot(piece.normals[i], piece.points[i] - a);
        const float den = Vector2::Dot(piece.normals[i], d);
        if (std::fabs(den) < 1e-12f) {
            if (num < 0) return -1;  // parallel and outside this edge
            continue;
        }
        const float t = num / den;
        if (den < 0) enter = std::max(enter, t);
        else leave = std::min(leave, t);
        if (enter > leave) return -1;
    }
    return enter > 0 ? enter : -1.0f;  // a start inside is for the distance test
}

void SolidSet::Clear() {
    bodies.clear();
    pieces.clear();
}

// The ends are inclusive and clamped, so a box outside the area still maps to border cells; the
// overlap test in ForEachNear rejects what does not match.
void SolidSet::CellRange(Rect box, int& x0, int& y0, int& x1, int& y1) const {
    x0 = Mathf::Clamp(static_cast<int>(std::floor((box.x - area_.x) / cell_)), 0, cols_ - 1);
    y0 = Mathf::Clamp(static_cast<int>(std::floor((box.y - area_.y) / cell_)), 0, rows_ - 1);
    x1 = Mathf::Clamp(static_cast<int>(std::floor((box.xMax() - area_.x) / cell_)), 0, cols_ - 1);
    y1 = Mathf::Clamp(static_cast<int>(std::floor((box.yMax() - area_.y) / cell_)), 0, rows_ - 1);
}

void SolidSet::Finish(Rect area, float cellSize) {
    // A grid of at most 64 × 64 cells: a scattered liquid gets bigger cells, not a bigger grid.
    constexpr int kMostCells = 64;
    // An area 32 wide with a cellSize of 0.25 gets cells of 32 / 64 = 0.5; the 1e-3 floor keeps
    // the divisions by cell_ valid.
    cell_ = std::max({cellSize, area.width / kMostCells, area.height / kMostCells, 1e-3f});
    area_ = area;
    cols_ = std::max(1, static_cast<int>(std::ceil(area.width / cell_)));
    rows_ = std::max(1, static_cast<int>(std::ceil(area.height / cell_)));
    for (SolidPiece& piece : pieces) {
        const SolidBody& body = bodies[static_cast<size_t>(piece.body)];
        Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
        for (const Pose* pose : {&body.before, &body.now})
            for (int i = 0; i < piece.count; ++i) {
                const Vector2 w = pose->Apply(piece.points[i]);
                lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
                hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
            }
        piece.bounds = {lo.x - piece.radius, lo.y - piece.radius, hi.x - lo.x + 2 * piece.radius,
                        hi.y - lo.y + 2 * piece.radius};
    }
    const size_t cells = static_cast<size_t>(cols_) * static_cast<size_t>(rows_);
    start_.assign(cells + 1, 0);
    auto each = [&](auto&& f) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].bounds.Overlaps(area)) continue;
            int x0, y0, x1, y1;
            CellRange(pieces[i].bounds, x0, y0, x1, y1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) f(static_cast<size_t>(y * cols_ + x), static_cast<int>(i));
        }
    };
    // Counting sort in two passes over the same cells. Counts go one slot ahead so that the
    // running sum turns them into starts: 2, 0, 1 become 0, 2, 2, 3, and cell c owns items_ from
    // start_[c] up to start_[c + 1].
    each([&](size_t cell, int) { ++start_[cell + 1]; });
    for (size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
    items_.resize(static_cast<size_t>(start_[cells]));
    fill_.assign(start_.begin(), start_.end() - 1);
    each([&](size_t cell, int piece) { items_[static_cast<size_t>(fill_[cell]++)] = piece; });
    // ForEachNear raises stamp_ before comparing, so zeroed marks count as unseen in the first
    // lookup.
    seen_.assign(pieces.size(), 0);
    stamp_ = 0;
}

}  // namespace tw::fluid
