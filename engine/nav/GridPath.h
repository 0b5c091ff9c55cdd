#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace tw {

// A grid of walkable cells over a world rectangle, and the shortest way through it: A* over the
// eight neighbours (no corner cutting), then pulled tight wherever a straight line stays walkable.
class WalkGrid {
public:
    void Reset(Vector2 origin, float cellSize, int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    float cellSize() const { return cell_; }
    Vector2 origin() const { return origin_; }  // the lower-left corner of cell (0, 0)

    bool Walkable(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && walk_[static_cast<size_t>(y * width_ + x)];
    }
    void SetWalkable(int x, int y, bool walkable) { walk_[static_cast<size_t>(y * width_ + x)] = walkable; }
    bool WalkableAt(Vector2 world) const;
    Vector2 CellCentre(int x, int y) const;
    void CellOf(Vector2 world, int& x, int& y) const;

    // The walkable cell nearest to `world` no more than `maxCells` rings away; false when none.
    bool Nearest(Vector2 world, int maxCells, int& x, int& y) const;
    // Whether the straight segment stays on walkable cells.
    bool Clear(Vector2 a, Vector2 b) const;
    // World points from `from` to `to` (both included); false when no walkable way joins them.
    bool FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& path, int snapCells = 2) const;

private:
    Vector2 origin_;
    float cell_ = 1;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> walk_;
};

}  // namespace tw
