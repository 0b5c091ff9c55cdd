#include "engine/nav/NavArea.h"

#include <algorithm>
#include <cmath>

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

bool InsidePolygon(const std::vector<Vector2>& poly, Vector2 p) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[i], b = poly[j];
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

}  // namespace

void NavArea::Reflect(TypeInfo<NavArea>& t) {
    t.Field("size", &NavArea::size)
        .Field("offset", &NavArea::offset)
        .Field("area", &NavArea::area)
        .Field("obstacleLayers", &NavArea::obstacleLayers)
        .Field("agentRadius", &NavArea::agentRadius)
        .Field("cellSize", &NavArea::cellSize)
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
    return grid_;
}

bool NavArea::FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& path) {
    return grid().FindPath(from, to, path);
}

void NavArea::Build() {
    built_ = true;
    const std::vector<Vector2> outline = WorldOutline();
    const Rect box = worldBounds();
    const float cell = std::max(cellSize, 0.02f);
    // A grid of more than about a million cells is a mistake in the level; cap it rather than stall.
    const float cells = box.width * box.height / (cell * cell);
    const float grow = cells > 1e6f ? std::sqrt(cells / 1e6f) : 1.0f;
    const float step = cell * grow;
    const int w = std::max(1, static_cast<int>(std::ceil(box.width / step)));
    const int h = std::max(1, static_cast<int>(std::ceil(box.height / step)));
    grid_.Reset({box.x, box.y}, step, w, h);
    const Vector2 probe{step + 2 * agentRadius, step + 2 * agentRadius};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vector2 c = grid_.CellCentre(x, y);
            bool walkable = InsidePolygon(outline, c);
            if (walkable && obstacleLayers != 0)
                for (Collider2D* hit : Physics2D::OverlapBoxAll(c, probe, 0, obstacleLayers))
                    if (IsStaticObstacle(hit)) {
                        walkable = false;
                        break;
                    }
            grid_.SetWalkable(x, y, walkable);
        }
}

}  // namespace tw
