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
class NavArea : public Behaviour {
public:
    Vector2 size{10, 10};
    Vector2 offset;
    std::vector<Vector2> area;
    uint32_t obstacleLayers = 0xffffffffu;
    float agentRadius = 0.3f;
    float cellSize = 0.25f;

    void OnEnable() override;
    void OnDisable() override;

    void Rebuild() { built_ = false; }
    const WalkGrid& grid();
    bool FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& path);
    // The world rectangle the area covers.
    Rect worldBounds() const;

    // The enabled area holding `point`, else the first enabled one; null when there is none.
    static NavArea* For(Vector2 point);

    static void Reflect(TypeInfo<NavArea>& t);

private:
    void Build();
    std::vector<Vector2> WorldOutline() const;
    WalkGrid grid_;
    bool built_ = false;
};

}  // namespace tw
