/*
 * Turns an outline and the colliders near it into a grid of walkable cells, and runs path searches
 * on that grid. Path requests go through grid(), which builds the cells on first use or after
 * Rebuild and otherwise patches only those near kinematic obstacles. The patch works because two
 * layers are kept: fixedWalk_ records what the outline and static colliders allow, and grid_ holds
 * that result less the moving obstacles. Enabled areas also register in one shared list, which For
 * searches in the order they were enabled.
 */
#include "engine/nav/NavArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {
namespace {

std::vector<NavArea*>& Areas() {
    static std::vector<NavArea*> areas;
    return areas;
}

// Even-odd test: counts the edges crossed by a ray from p towards +x. For the square (0,0) to
// (4,4) and p = (1,2), only the right edge lies beyond p, so one crossing means inside; p = (5,2)
// crosses none. With an empty polygon j wraps around, but the loop body never runs.
bool InsidePolygon(const std::vector<Vector2>& poly, Vector2 p) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        // The strict comparison on both ends counts a shared vertex once and rules out horizontal
        // edges, so b.y - a.y is never zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Solid colliders that never move: those on no body or on a static one.
bool IsStaticObstacle(const Collider2D* c) {
    if (c->isTrigger()) return false;
    const Rigidbody2D* rb = c->attachedRigidbody();
    return !rb || rb->bodyType() == RigidbodyType2D::Static;
}

// Solid colliders that a script moves: those on a kinematic body.
bool IsMovingObstacle(const Collider2D* c) {
    if (c->isTrigger()) return false;
    const Rigidbody2D* rb = c->attachedRigidbody();
    return rb && rb->bodyType() == RigidbodyType2D::Kinematic;
}

}  // namespace

void NavArea::Reflect(TypeInfo<NavArea>& t) {
    t.Field("size", &NavArea::size)
        .Field("offset", &NavArea::offset)
        .Field("area", &NavArea::area)
        .Field("obstacleLayers", &NavArea::obstacleLayers)
        .Field("agentRadius", &NavArea::agentRadius)
        .Field("cellSize", &NavArea::cellSize)
        .Field("movingObstacleLayers", &NavArea::movingObstacleLayers)
        .Op("Rebuild", &NavArea::Rebuild);
}
REGISTER_COMPONENT(NavArea);

void NavArea::OnEnable() {
    Areas().push_back(this);
}

void NavArea::OnDisable() {
    std::erase(Areas(), this);
}

NavArea* NavArea::For(Vector2 point) {
    for (NavArea* a : Areas())
        if (a->worldBounds().Contains(point)) return a;
    return Areas().empty() ? nullptr : Areas().front();
}

std::vector<Vector2> NavArea::WorldOutline() const {
    std::vector<Vector2> local = area;
    if (local.size() < 3) {
        const Vector2 h = size * 0.5f;
        local = {offset + Vector2(-h.x, -h.y), offset + Vector2(h.x, -h.y), offset + Vector2(h.x, h.y),
                 offset + Vector2(-h.x, h.y)};
    }
    for (Vector2& p : local) {
        const Vector3 w = transform()->TransformPoint({p.x, p.y, 0});
        p = {w.x, w.y};
    }
    return local;
}

Rect NavArea::worldBounds() const {
    // WorldOutline falls back to four corners when `area` has fewer than three points, so front()
    // always has a point to return.
    const std::vector<Vector2> outline = WorldOutline();
    Vector2 lo = outline.front(), hi = outline.front();
    for (Vector2 p : outline) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

const WalkGrid& NavArea::grid() {
    if (!built_) Build();
    // After a fresh Build this returns at once, because Build has already recorded the current
    // frame.
    FollowMovingObstacles();
    return grid_;
}

bool NavArea::FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& path) {
    return grid().FindPath(from, to, path);
}

bool NavArea::Blocked(Vector2 cellCentre, uint32_t layers, bool moving) const {
    // The box reaches half a cell plus agentRadius from the centre on each axis. With cell 0.25
    // and radius 0.3 it is 0.85 wide, or 0.425 each way.
    const float reach = grid_.cellSize() + 2 * agentRadius;
    for (Collider2D* hit : Physics2D::OverlapBoxAll(cellCentre, {reach, reach}, 0, layers))
        if (moving ? IsMovingObstacle(hit) : IsStaticObstacle(hit)) return true;
    return false;
}

void NavArea::Build() {
    built_ = true;
    ++version_;
    const std::vector<Vector2> outline = WorldOutline();
    const Rect box = worldBounds();
    // The floor keeps the divisions below away from zero when cellSize is zero or negative.
    const float cell = std::max(cellSize, 0.02f);
    // A grid of more than about a million cells is a mistake in the level; cap it rather than stall.
    const float cells = box.width * box.height / (cell * cell);
    // Cell count falls with the square of the step, hence the root: 1000 by 1000 units at 0.25
    // would be 16 million cells, so grow is 4 and the step becomes 1.
    const float grow = cells > 1e6f ? std::sqrt(cells / 1e6f) : 1.0f;
    const float step = cell * grow;
    const int w = std::max(1, static_cast<int>(std::ceil(box.width / step)));
    const int h = std::max(1, static_cast<int>(std::ceil(box.height / step)));
    // Must come before the loop, since both CellCentre and Blocked read the new origin and step
    // from grid_.
    grid_.Reset({box.x, box.y}, step, w, h);
    fixedWalk_.assign(static_cast<size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vector2 c = grid_.CellCentre(x, y);
            fixedWalk_[static_cast<size_t>(y * w + x)] =
                InsidePolygon(outline, c) && !(obstacleLayers != 0 && Blocked(c, obstacleLayers, false));
        }
    moving_ = MovingObstacles();
    LayOut(0, 0, w - 1, h - 1);
    followedFrame_ = Time::frameCount;
}

std::vector<Rect> NavArea::MovingObstacles() const {
    std::vector<Rect> found;
    if (movingObstacleLayers == 0) return found;
    const Rect box = worldBounds();
    for (Collider2D* c : Physics2D::OverlapBoxAll(box.center(), box.size(), 0, movingObstacleLayers))
        if (IsMovingObstacle(c)) found.push_back(c->bounds());
    return found;
}

void NavArea::LayOut(int x0, int y0, int x1, int y1) {
    const int w = grid_.width();
    for (int y = std::max(0, y0); y <= std::min(y1, grid_.height() - 1); ++y)
        for (int x = std::max(0, x0); x <= std::min(x1, w - 1); ++x) {
            // Starting from the fixed layer lets a cell open again once an obstacle leaves,
            // without testing static colliders again.
            const bool fixed = fixedWalk_[static_cast<size_t>(y * w + x)] != 0;
            grid_.SetWalkable(x, y, fixed && !(!moving_.empty() && Blocked(grid_.CellCentre(x, y), movingObstacleLayers, true)));
        }
}

void NavArea::FollowMovingObstacles() {
    if (movingObstacleLayers == 0 || followedFrame_ == Time::frameCount) return;
    followedFrame_ = Time::frameCount;
    std::vector<Rect> now = MovingObstacles();
    if (now == moving_) return;
    // Lay out again only around where obstacles were and are now.
    std::vector<Rect> changed = std::move(moving_);
    changed.insert(changed.end(), now.begin(), now.end());
    // Has to be set before the LayOut calls, which skip the overlap query when moving_ is empty.
    moving_ = std::move(now);
    // At least as wide as the half box used in Blocked, so each cell an obstacle could affect is
    // laid out again.
    const float margin = agentRadius + grid_.cellSize();
    for (const Rect& r : changed) {
        int x0, y0, x1, y1;
        grid_.CellOf({r.xMin() - margin, r.yMin() - margin}, x0, y0);
        grid_.CellOf({r.xMax() + margin, r.yMax() + margin}, x1, y1);
        LayOut(x0, y0, x1, y1);
    }
    ++version_;
}

}  // namespace tw
