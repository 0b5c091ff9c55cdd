/*
 * Keeps a grid of walkable flags over the world and searches it for short paths. Reset must size
 * the grid before cells are set; FindPath then snaps both ends to walkable cells with Nearest,
 * runs A* over the cells, and shortens the chain of cell centres with Clear. Cells outside the
 * grid count as blocked, so the searches need no bounds checks of their own. Their working data is
 * local, so nothing carries over from one search to the next.
 */
#include "engine/nav/GridPath.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace tw {

void WalkGrid::Reset(Vector2 origin, float cellSize, int width, int height) {
    origin_ = origin;
    // Keeps the divisions by cell_ in CellOf and Clear away from zero.
    cell_ = cellSize > 1e-4f ? cellSize : 1e-4f;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Old contents are dropped, and cells stay blocked until SetWalkable opens them.
    walk_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

Vector2 WalkGrid::CellCentre(int x, int y) const {
    return {origin_.x + (static_cast<float>(x) + 0.5f) * cell_, origin_.y + (static_cast<float>(y) + 0.5f) * cell_};
}

void WalkGrid::CellOf(Vector2 world, int& x, int& y) const {
    // A plain cast would turn -0.3 into cell 0 and let a point just left of the grid pass as
    // inside; floor gives -1.
    x = static_cast<int>(std::floor((world.x - origin_.x) / cell_));
    y = static_cast<int>(std::floor((world.y - origin_.y) / cell_));
}

bool WalkGrid::WalkableAt(Vector2 world) const {
    int x, y;
    CellOf(world, x, y);
    return Walkable(x, y);
}

bool WalkGrid::Nearest(Vector2 world, int maxCells, int& outX, int& outY) const {
    int cx, cy;
    CellOf(world, cx, cy);
    float best = INFINITY;
    for (int ring = 0; ring <= maxCells; ++ring) {
        for (int y = cy - ring; y <= cy + ring; ++y)
            for (int x = cx - ring; x <= cx + ring; ++x) {
                // The larger offset equals ring only on the border of the square, so cells seen in
                // earlier rings are skipped.
                if (std::max(std::abs(x - cx), std::abs(y - cy)) != ring || !Walkable(x, y)) continue;
                const float d = (CellCentre(x, y) - world).sqrMagnitude();
                // outX and outY are written only here, so they keep their old values when the
                // search fails.
                if (d < best) best = d, outX = x, outY = y;
            }
        if (best < INFINITY) return true;  // the nearest ring with a walkable cell holds the answer
    }
    return false;
}

bool WalkGrid::Clear(Vector2 a, Vector2 b) const {
    // Samples at a quarter cell: thin diagonal gaps between two blocked cells are not slipped through.
    const float length = (b - a).magnitude();
    // A cell of 1 and a length of 2 make 8 steps, 0.25 apart. Coinciding points still get one
    // step, which avoids 0 / 0.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (cell_ * 0.25f))));
    for (int i = 0; i <= steps; ++i)
        if (!WalkableAt(Vector2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps)))) return false;
    return true;
}

bool WalkGrid::FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& path, int snapCells) const {
    path.clear();
    int sx, sy, gx, gy;
    // An empty grid ends here too, as Nearest finds nothing walkable in it.
    if (!Nearest(from, snapCells, sx, sy) || !Nearest(to, snapCells, gx, gy)) return false;
    const int n = width_ * height_;
    std::vector<float> cost(static_cast<size_t>(n), INFINITY);
    std::vector<int> came(static_cast<size_t>(n), -1);
    auto index = [this](int x, int y) { return y * width_ + x; };
    auto heuristic = [&](int x, int y) {
        // The cost on an open grid: 3 across and 1 up is 3 + 0.414 = 3.414, one diagonal and two
        // straight steps. It must not exceed the true cost, or A* could miss the shortest way.
        const float dx = static_cast<float>(std::abs(x - gx)), dy = static_cast<float>(std::abs(y - gy));
        return std::max(dx, dy) + (std::sqrt(2.0f) - 1.0f) * std::min(dx, dy);
    };
    using Open = std::pair<float, int>;
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    cost[static_cast<size_t>(index(sx, sy))] = 0;
    open.push({heuristic(sx, sy), index(sx, sy)});
    const int goal = index(gx, gy);
    bool found = false;
    while (!open.empty()) {
        const auto [f, at] = open.top();
        open.pop();
        if (at == goal) {
            found = true;
            break;
        }
        const int x = at % width_, y = at / width_;
        if (f - heuristic(x, y) > cost[static_cast<size_t>(at)] + 1e-4f) continue;  // a stale entry
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || !Walkable(x + dx, y + dy)) continue;
                if (dx != 0 && dy != 0 && (!Walkable(x + dx, y) || !Walkable(x, y + dy))) continue;
                const int next = index(x + dx, y + dy);
                const float c = cost[static_cast<size_t>(at)] + (dx != 0 && dy != 0 ? std::sqrt(2.0f) : 1.0f);
                if (c >= cost[static_cast<size_t>(next)]) continue;
                cost[static_cast<size_t>(next)] = c;
                came[static_cast<size_t>(next)] = at;
                // An improved cell is pushed again rather than updated in the queue; its older
                // entry becomes the stale one skipped above.
                open.push({c + heuristic(x + dx, y + dy), next});
            }
    }
    if (!found) return false;

    std::vector<Vector2> cells;
    // The start cell keeps -1, because no way back to it beats its cost of 0, and that ends the
    // walk.
    for (int at = goal; at != -1; at = came[static_cast<size_t>(at)]) cells.push_back(CellCentre(at % width_, at / width_));
    std::reverse(cells.begin(), cells.end());
    // The exact ends where they are walkable themselves, else the snapped cells' centres.
    const Vector2 start = WalkableAt(from) ? from : cells.front();
    const Vector2 end = WalkableAt(to) ? to : cells.back();
    cells.front() = start;
    // When both ends share a cell, the end is appended instead of overwriting the start, so the
    // path has two points.
    if (cells.size() > 1) cells.back() = end;
    else cells.push_back(end);
    // Pull the path tight: from each kept point jump to the farthest point in plain sight.
    path.push_back(cells.front());
    size_t at = 0;
    while (at + 1 < cells.size()) {
        size_t next = at + 1;
        // Tries the farthest first. The neighbour at + 1 is accepted without a Clear test, so the
        // loop advances even when nothing farther is in sight.
        for (size_t k = cells.size() - 1; k > at + 1; --k)
            if (Clear(cells[at], cells[k])) {
                next = k;
                break;
            }
        path.push_back(cells[next]);
        at = next;
    }
    return true;
}

}  // namespace tw
