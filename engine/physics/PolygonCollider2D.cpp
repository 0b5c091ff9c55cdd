/*
 * Keeps a collider's outlines in one of two places: points_ while paths_ is empty, otherwise
 * paths_, whose first entry then stands for the points. Calls that address outlines by index move
 * the single outline across before they write. Each edit ends in ShapeChanged, and BuildShapes
 * later cuts whichever store is in use into convex pieces.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

#include "engine/physics/PolygonShapes.h"
#include "engine/physics/WorldImpl.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

PolygonCollider2D::PolygonCollider2D() {
    CreatePrimitive(5);
}

void PolygonCollider2D::Reflect(TypeInfo<PolygonCollider2D>& t) {
    t.Base<Collider2D>()
        .Field("points", &PolygonCollider2D::points_)
        .Field("paths", &PolygonCollider2D::paths_);
}
REGISTER_COMPONENT(PolygonCollider2D);

const std::vector<Vector2>& PolygonCollider2D::points() const {
    return paths_.empty() ? points_ : paths_[0];
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    if (paths_.empty()) {
        points_ = std::move(points);
    } else {
        paths_[0] = std::move(points);
    }
    ShapeChanged();
}

// Even an empty points_ becomes path 0, so pathCount goes from 0 to 1 here.
void PolygonCollider2D::MovePointsIntoPaths() {
    if (!paths_.empty()) return;
    paths_.push_back(std::move(points_));
    points_.clear();
}

void PolygonCollider2D::SetPathCount(int count) {
    MovePointsIntoPaths();
    // A negative count is taken as 0, which leaves both stores empty and the collider without an
    // outline. Growing adds empty paths, which produce no pieces.
    paths_.resize(static_cast<size_t>(std::max(0, count)));
    ShapeChanged();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    static const std::vector<Vector2> none;
    if (paths_.empty()) return index == 0 ? points_ : none;
    return index >= 0 && index < static_cast<int>(paths_.size()) ? paths_[static_cast<size_t>(index)] : none;
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) return;
    MovePointsIntoPaths();
    // SetPath(3, ...) on a single outline keeps that outline as path 0 and leaves paths 1 and 2
    // empty.
    if (index >= static_cast<int>(paths_.size())) paths_.resize(static_cast<size_t>(index) + 1);
    paths_[static_cast<size_t>(index)] = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::CreatePrimitive(int sides, Vector2 size, Vector2 offset) {
    sides = std::max(3, sides);
    std::vector<Vector2> pts;
    for (int i = 0; i < sides; ++i) {
        // The first corner is at the top and the rest follow counter-clockwise. Four sides with
        // size {1, 1} give (0, 0.5), (-0.5, 0), (0, -0.5), (0.5, 0): a diamond, not an upright
        // square.
        float a = Mathf::PI * 0.5f + 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        pts.push_back({offset.x + std::cos(a) * size.x * 0.5f, offset.y + std::sin(a) * size.y * 0.5f});
    }
    paths_.clear();
    points_ = std::move(pts);
    ShapeChanged();
}

void PolygonCollider2D::BuildShapes(detail::ShapeBuilder& b) const {
    auto build = [&](const std::vector<Vector2>& path) {
        std::vector<Vector2> local;
        local.reserve(path.size());
        // The offset goes in before the split and ToBody after it, so the splitting tolerances
        // work in the collider's local units.
        for (Vector2 p : path) local.push_back(p + offset_);
        for (auto& piece : detail::ConvexPieces(local)) {
            for (Vector2& p : piece) p = b.ToBody(p);
            b.Polygon(piece);
        }
    };
    if (paths_.empty()) {
        build(points_);
    } else {
        for (auto& path : paths_) build(path);
    }
}

}  // namespace tw
