/*
 * Turns one outline into convex pieces with a bounded number of points. The outline is cleaned,
 * made counter-clockwise, then either cut as a fan if already convex, or ear-clipped into
 * triangles that are merged back while they stay convex and small. If clipping gets stuck, the
 * convex hull is used instead. The helpers rely on counter-clockwise order, so the winding must be
 * settled before they run.
 */
#include "engine/physics/PolygonShapes.h"

#include <algorithm>
#include <cmath>

namespace tw::detail {
namespace {

// Twice the signed area of the triangle o, a, b: positive for a left turn, zero on a line. (0,0),
// (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Positive for counter-clockwise outlines; ConvexPieces uses only the sign.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Drops repeated points and points on a straight line between their neighbours.
std::vector<Vector2> Clean(std::vector<Vector2> p) {
    const float eps = 1e-6f;
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const Vector2& prev = p[(i + p.size() - 1) % p.size()];
            const Vector2& next = p[(i + 1) % p.size()];
            // The first test compares a squared distance, so points closer than about 0.001 count
            // as repeated. The second also drops a spike that folds straight back on itself.
            if ((p[i] - prev).sqrMagnitude() < eps || std::fabs(Cross(prev, p[i], next)) < eps) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
                // Erasing gives the neighbours new neighbours and leaves prev and next stale, so
                // the scan starts again from the first point.
                break;
            }
        }
    }
    return p;
}

// Expects counter-clockwise points: a right turn beyond the tolerance fails, while a straight
// corner passes.
bool IsConvex(const std::vector<Vector2>& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-6f) return false;
    return true;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a vertex touching an
// ear's side blocks that ear.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// A convex outline cut into fans of at most maxVertices points.
void SplitConvex(const std::vector<Vector2>& p, int maxVertices, std::vector<std::vector<Vector2>>& out) {
    if (static_cast<int>(p.size()) <= maxVertices) {
        out.push_back(p);
        return;
    }
    size_t start = 1;
    while (start + 1 < p.size()) {
        std::vector<Vector2> piece{p[0]};
        // Each piece is p[0] plus up to maxVertices - 1 points, and the next starts on the last
        // one used so no gap is left. Ten points with a limit of 8 give 0,1..7 and then 0,7,8,9.
        // The limit must be at least 3, or start would not advance.
        size_t end = std::min(p.size() - 1, start + static_cast<size_t>(maxVertices) - 2);
        for (size_t i = start; i <= end; ++i) piece.push_back(p[i]);
        out.push_back(std::move(piece));
        start = end;
    }
}

std::vector<Vector2> Hull(std::vector<Vector2> pts) {
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    std::vector<Vector2> h(pts.size() * 2);
    size_t k = 0;
    // Builds the lower chain left to right, dropping points that don't make a left turn; the next
    // loop returns along the top. The result is counter-clockwise.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The second chain ends on the starting point again, so the last entry is cut off.
    h.resize(k - 1);
    return h;
}

}  // namespace

std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& outline, int maxVertices) {
    std::vector<std::vector<Vector2>> out;
    std::vector<Vector2> p = Clean(outline);
    if (p.size() < 3) return out;
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    if (IsConvex(p)) {
        SplitConvex(p, maxVertices, out);
        return out;
    }
    // Ear clipping into triangles (as indices into p).
    std::vector<int> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
    std::vector<std::vector<int>> pieces;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            // Only a left turn can be an ear; inward and flat corners are passed over.
            if (Cross(p[a], p[b], p[c]) <= 1e-7f) continue;
            bool empty = true;
            for (int j : idx)
                if (j != a && j != b && j != c && InTriangle(p[j], p[a], p[b], p[c])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            pieces.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // No ear found. More than three indices remain, which the check after the loop takes as
        // the sign to use the hull.
        if (!clipped) break;
    }
    if (idx.size() != 3) {
        // Not a simple outline: stand in with its hull.
        SplitConvex(Hull(p), maxVertices, out);
        return out;
    }
    pieces.push_back(idx);
    // Merge neighbouring pieces while the result stays convex and small enough.
    auto points = [&](const std::vector<int>& piece) {
        std::vector<Vector2> v;
        for (int i : piece) v.push_back(p[static_cast<size_t>(i)]);
        return v;
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                const auto& P = pieces[i];
                const auto& Q = pieces[j];
                for (size_t e = 0; e < P.size() && !merged; ++e) {
                    int u = P[e], v = P[(e + 1) % P.size()];
                    auto qv = std::find(Q.begin(), Q.end(), v);
                    // Both pieces run counter-clockwise, so a shared edge u to v in P appears as v
                    // to u in Q. P = {0,1,2} and Q = {0,2,3} meet at u = 2, v = 0 and join as
                    // {0,1,2,3}.
                    if (qv == Q.end() || Q[(static_cast<size_t>(qv - Q.begin()) + 1) % Q.size()] != u)
                        continue;
                    // The two shared corners are counted once: two triangles make 3 + 3 - 2 = 4
                    // points.
                    if (static_cast<int>(P.size() + Q.size()) - 2 > maxVertices) continue;
                    // P from v round to u, then Q's points strictly between u and v.
                    std::vector<int> m;
                    for (size_t k = 0; k < P.size(); ++k) m.push_back(P[(e + 1 + k) % P.size()]);
                    size_t qu = (static_cast<size_t>(qv - Q.begin()) + 1) % Q.size();
                    for (size_t k = 1; k + 1 < Q.size(); ++k) m.push_back(Q[(qu + k) % Q.size()]);
                    if (!IsConvex(points(m))) continue;
                    pieces[i] = std::move(m);
                    // j is greater than i, so P stays valid for the loop test that follows. Q does
                    // not, but merged ends the loops before it is read again.
                    pieces.erase(pieces.begin() + static_cast<long>(j));
                    merged = true;
                }
            }
    }
    for (auto& piece : pieces) out.push_back(points(piece));
    return out;
}

}  // namespace tw::detail
