#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/nav/GridPath.h"

namespace tw {

template <class T>
class TypeInfo;

// Where path-finding agents may go: the rectangle `size` around the object (moved by `offset`), or
// the polygon `area` when it has points, both in the object's local space, less the space within
// `agentRadius` of every solid static collider on `obstacleLayers` (0: no obstacles, the polygon
// alone). Laid out as a grid of `cellSize` world units the first time an agent asks, and again after
// Rebuild (static colliders moved or switched).
//
// Solid colliders on kinematic bodies on `movingObstacleLayers` (bars, doors, lifts) block as well,
// wherever they are now: each frame an agent plans or walks, the cells around those that moved,
// appeared or went away are laid out again and `version` goes up, so agents plan again.
class NavArea : public Behaviour {
public:
    Vector2 size{10, 10};
    Vector2 offset;
    std::vector<Vector2> area;
    uint32_t obstacleLayers = 0xffffffffu;
    float agentRadius = 0.3f;
    float cellSize = 0.25f;
    uint32_t movingObstacleLayers = 0;

    void OnEnable() override;
    void OnDisable() override;

    void Rebuild() { built_ = false; }
    // Follows the moving obstacles (once a frame, however often it is called) and returns the grid.
    const WalkGrid& grid();
    // Goes up whenever the grid changes; an agent whose plan is older plans again.
    int version() const { return version_; }
    bool FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& path);
    // The world rectangle the area covers.
    Rect worldBounds() const;

    // The enabled area holding `point`, else the first enabled one; null when there is none.
    static NavArea* For(Vector2 point);

    static void Reflect(TypeInfo<NavArea>& t);

private:
    void Build();
    void FollowMovingObstacles();
    void LayOut(int x0, int y0, int x1, int y1);
    bool Blocked(Vector2 cellCentre, uint32_t layers, bool moving) const;
    std::vector<Rect> MovingObstacles() const;
    std::vector<Vector2> WorldOutline() const;
    WalkGrid grid_;
    std::vector<uint8_t> fixedWalk_;  // the grid before moving obstacles
    std::vector<Rect> moving_;        // where the moving obstacles were when last laid out
    int64_t followedFrame_ = -1;
    int version_ = 0;
    bool built_ = false;
};

}  // namespace tw
